#include "platform/settings.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/archive.h"
#include "platform/input.h"
#include "platform/sound.h"

int language = 0;

int vscroll = 1;
int fast_start = 0;

// The action words, in the order the reader handles them, with the binding each sets.
static const std::array<const char*, 7> action_names = {"jump", "fire", "start", "up",
                                                        "down", "left", "right"};
static const std::array<int*, 7> action_bindings = {&joy_jump, &joy_fire, &joy_start, &joy_up,
                                                    &joy_down, &joy_left, &joy_right};

// The decimal number at text, read like strtol in base 10 (leading white space and a sign,
// digits up to the first other character, 0 without digits). Returns false when it does not
// fit an int. text is NUL-terminated, so the number stops at the end of the file.
static bool parse_number(const char* text, int* value) {
    errno = 0;
    const long long v = strtoll(text, nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

// A number for a key whose negative values mean "not given": -1 when it does not fit an int.
static int parse_binding(const char* text) {
    int v = 0;
    return parse_number(text, &v) ? v : -1;
}

// A percentage: 100 when it lies outside 0 to 100 or does not fit an int.
static int parse_percent(const char* text) {
    int v = 0;
    if (!parse_number(text, &v) || v < 0 || v > 100) return 100;
    return v;
}

// Whether the key lies at p with at least one byte after it (a value written by hand as the
// file's last line, without a newline, still counts).
static bool key_at(const char* text, long size, long p, const char* key, long n) {
    return p < size - n && memcmp(text + p, key, n) == 0;
}

static void read_bindings(const char* text, long size) {
    for (size_t a = 0; a < action_names.size(); a++) {
        char k_key[16], j_key[16];
        snprintf(k_key, sizeof k_key, "k_%s=", action_names[a]);
        snprintf(j_key, sizeof j_key, "j_%s=", action_names[a]);
        const long n = static_cast<long>(strlen(k_key));
        int k = -1, j = -1;
        for (long p = 0; p < size - n && (k < 0 || j < 0); p++) {
            if (key_at(text, size, p, k_key, n)) {
                // Keyboard keys bind nothing; a found one only ends the scan early.
                const char c = text[p + n];
                k = c >= 'a' && c <= 'z' ? c : parse_binding(text + p + n);
            } else if (key_at(text, size, p, j_key, n)) {
                j = parse_binding(text + p + n);
            }
        }
        // A file from before the game pad's buttons took their numbers keeps its meaning.
        if (j >= 0) *action_bindings[a] = current_button_number(j);
    }
}

static void read_values(const char* text, long size) {
    static const char vscroll_key[] = "vscroll=";
    static const char music_key[] = "vol_music=";
    static const char sound_key[] = "vol_sound=";
    static const char fast_key[] = "fast=";
    for (long p = 0; p < size; p++) {
        if (key_at(text, size, p, vscroll_key, sizeof vscroll_key - 1)) {
            vscroll = text[p + sizeof vscroll_key - 1] == '1' ? 1 : 0;
        }
        if (key_at(text, size, p, music_key, sizeof music_key - 1)) {
            music_volume_pct = parse_percent(text + p + sizeof music_key - 1);
            music_volume = music_volume_pct * 128 / 100;
        }
        if (key_at(text, size, p, sound_key, sizeof sound_key - 1)) {
            sound_volume_pct = parse_percent(text + p + sizeof sound_key - 1);
            sound_volume = sound_volume_pct * 128 / 100;
        }
        if (key_at(text, size, p, fast_key, sizeof fast_key - 1)) {
            int v = 0;
            const bool fits = parse_number(text + p + sizeof fast_key - 1, &v);
            fast_start = fits && v >= 0 && v <= LANGUAGE_COUNT ? v : 0;
        }
    }
}

void read_settings_file() {
    int size = 0;
    uint8_t* bytes = load_file(build_data_path("vessa", "cfg"), &size);
    if (bytes == nullptr || size <= 0) {
        free(bytes);
        return;
    }
    // A terminated copy, so that no number is read past the end of the file.
    char* text = static_cast<char*>(malloc(static_cast<size_t>(size) + 1));
    if (text != nullptr) {
        memcpy(text, bytes, static_cast<size_t>(size));
        text[size] = '\0';
        read_bindings(text, size);
        read_values(text, size);
        free(text);
    }
    free(bytes);
}

static int format_settings(char* out, int capacity) {
    return snprintf(out, static_cast<size_t>(capacity),
                    "vol_music=%d\nvol_sound=%d\nfast=%d\nj_jump=%d\nj_fire=%d\nj_start=%d\n"
                    "j_up=%d\nj_down=%d\nj_left=%d\nj_right=%d\n",
                    music_volume_pct, sound_volume_pct, fast_start, joy_jump, joy_fire, joy_start,
                    joy_up, joy_down, joy_left, joy_right);
}

void write_settings_file() {
    char text[512];
    const int length = format_settings(text, sizeof text);
    if (length < 0 || length >= static_cast<int>(sizeof text)) return;
    write_file_atomic(build_data_path("vessa", "cfg"), reinterpret_cast<const uint8_t*>(text),
                      length);
}
