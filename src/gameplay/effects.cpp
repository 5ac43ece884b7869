// Short-lived effect lists of play and the stage's weather.
#include "gameplay/effects.h"

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/player.h"
#include "platform/blit.h"
#include "platform/random.h"
#include "platform/sprites.h"
#include "platform/trig_tables.h"
#include "platform/video.h"

// Each effect list keeps its live entries packed at indices 0 to count-1. Spawners append at
// count, and the update functions copy the survivors forward in order, so the list never has
// holes.
PopupList popups{};
SparkleList sparkles{};
ImpactList impacts{};
DebrisList debris{};
std::array<FlyingRuby, FLYING_RUBY_CAPACITY> flying_rubies{};
int flying_ruby_count = 0;
// Only the first weather_count entries are live. init_weather and spawn_particle_ring overwrite
// them, and weather_kind selects how they move and are drawn.
std::array<WeatherParticle, WEATHER_CAPACITY> weather{};
int weather_count = 0;
int weather_kind = WEATHER_NONE;

// clang-format off
// Worlds 1 to 7 of nine stages each (the boss stage last), then the ending's position.
const int8_t weather_kinds[WEATHER_TABLE_LENGTH] = {
    -1, 2, -1, 3, 1, 2, 1, 2, -1,
     0, 0,  0, 0, 0, 0, 0, 0, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 4, -1, 4, -1, 4, -1, 4, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1,
     0,
};
// A position whose count is 0 gets no weather even when its kind is valid. init_weather clamps
// counts above WEATHER_CAPACITY to 80.
const int8_t weather_counts[WEATHER_TABLE_LENGTH] = {
     0, 32,  0, 32, 56, 80, 44, 32, 0,
    32, 44, 56, 80, 44, 44, 80, 80, 0,
     0,  0,  0,  0,  0,  0,  0,  0, 0,
     0,  0,  0,  0,  0,  0,  0,  0, 0,
     0, 80,  0, 80,  0, 80,  0, 80, 0,
     0,  0,  0,  0,  0,  0,  0,  0, 0,
     0,  0,  0,  0,  0,  0,  0,  0, 0,
     0,
};
// clang-format on

namespace {

// The weather pictures' sizes in the sprite sheet, for play without loaded pictures.
constexpr int SHEET_WEATHER_WIDTH[WEATHER_KIND_COUNT] = {9, 3, 4, 4, 16};
// These sizes are used only when weather_images holds no picture for the kind.
constexpr int SHEET_WEATHER_HEIGHT[WEATHER_KIND_COUNT] = {9, 6, 6, 6, 16};

constexpr int DEBRIS_BOTTOM = 240;
constexpr int DEBRIS_SETTLED_DX = 4;
constexpr int DEBRIS_MAX_DY = 8;
constexpr int RUBY_BOTTOM = 239;
constexpr int RUBY_FALL_MAX = 4;
constexpr int RUBY_FALL_MAX_DYING = 8;
constexpr int WEATHER_BOTTOM = 240;
constexpr int WEATHER_BAND = 340;
constexpr int WEATHER_SWAY_STEP = 4;
constexpr int STORM_SPEED = 4;
// A count above this starts the storm flash for any falling kind except the swaying one.
constexpr int STORM_THRESHOLD = 40;
constexpr int RING_PARTICLES = 40;
// The last stage of the ZURAV and VEZOD worlds, which holds the boss arena.
constexpr int ZURAV_POSITION = ZURAV * STAGES_PER_WORLD + STAGES_PER_WORLD - 1;
constexpr int VEZOD_POSITION = VEZOD * STAGES_PER_WORLD + STAGES_PER_WORLD - 1;

struct DebrisPiece {
    int x, y, dx, dy, kind;
};
// x is a pixel offset from the centre, converted to quarter pixels on spawn, and dx is in quarter
// pixels per update. The negative dy throws every piece upward first. For example, piece 2 starts
// at (x+4)*4 and moves right 11 quarter pixels per update.
constexpr DebrisPiece DEBRIS_PIECES[DEBRIS_BURST] = {
    {-12, -8, -12, -8, 0}, {-4, -8, -5, -9, 1}, {4, -8, 11, -8, 2},
    {-12, 0, -10, -6, 0},  {-4, 0, 8, -7, 1},   {4, 0, 9, -6, 2},
};

// Taking the remainder as unsigned keeps the result in 0..n-1 even if game_rand returns a negative
// value. n must be positive.
int random_below(int n) {
    return static_cast<int>(static_cast<unsigned>(game_rand()) % static_cast<unsigned>(n));
}

bool valid_weather_kind(int kind) {
    return kind >= 0 && kind < WEATHER_KIND_COUNT;
}

// The top of the view for a particle that left the bottom, or its stop in the boss arenas
// where only the boss's spiral uses the list.
void reenter_at_top(WeatherParticle& p, int height) {
    // A particle still at or above the bottom edge is left alone. In the boss arenas drop becomes
    // 0, so the particle stays parked below the view. Otherwise, with a height of 9, a particle at
    // y 242 moves to y -8, just above the top edge.
    if (p.y <= WEATHER_BOTTOM) return;
    if (level_position == ZURAV_POSITION || level_position == VEZOD_POSITION)
        p.drop = 0;
    else
        p.y = 1 - height;
}

// Kinds 1 to 3 drift sideways for ever; their x only matters modulo the drawing band.
int wrap_band(int x) {
    // C++ % keeps the dividend's sign, so -3 stays -3 here and the next line lifts it to 337.
    x %= WEATHER_BAND;
    return x < 0 ? x + WEATHER_BAND : x;
}

}  // namespace

// weather_images must have one entry per kind, because it is indexed by kind.
static_assert(WEATHER_KIND_COUNT == WEATHER_IMAGE_COUNT);

int weather_image_width(int kind) {
    if (!valid_weather_kind(kind)) return 0;
    const SDL_Surface* image = weather_images[kind];
    return image != nullptr ? image->w : SHEET_WEATHER_WIDTH[kind];
}

int weather_image_height(int kind) {
    if (!valid_weather_kind(kind)) return 0;
    const SDL_Surface* image = weather_images[kind];
    return image != nullptr ? image->h : SHEET_WEATHER_HEIGHT[kind];
}

bool add_popup(int x, int y, int kind) {
    // When the list is full, nothing is overwritten and the caller sees false.
    if (popups.count >= POPUP_CAPACITY) return false;
    popups.x[popups.count] = x;
    popups.y[popups.count] = y;
    popups.kind[popups.count] = kind;
    ++popups.count;
    return true;
}

void spawn_sparkle(int x, int y, int life) {
    // When the list is full, the sparkle is silently dropped.
    if (sparkles.count >= SPARKLE_CAPACITY) return;
    sparkles.x[sparkles.count] = x;
    sparkles.y[sparkles.count] = y;
    sparkles.life[sparkles.count] = life;
    ++sparkles.count;
}

void spawn_impact(int x, int y) {
    if (impacts.count >= IMPACT_CAPACITY) return;
    impacts.x[impacts.count] = x;
    impacts.y[impacts.count] = y;
    impacts.timer[impacts.count] = IMPACT_TIMER;
    ++impacts.count;
}

void spawn_brick_debris(int x, int y) {
    // All six pieces must fit. A count of 90 fills the list exactly to 96, while a count of 91
    // rejects the whole burst.
    if (debris.count > DEBRIS_CAPACITY - DEBRIS_BURST) return;
    for (const DebrisPiece& piece : DEBRIS_PIECES) {
        const int i = debris.count++;
        debris.x[i] = (x + piece.x) * 4;
        debris.y[i] = y + piece.y;
        debris.dx[i] = piece.dx;
        debris.dy[i] = piece.dy;
        debris.kind[i] = piece.kind;
        debris.age[i] = 0;
    }
}

void spawn_flying_ruby(int x, int y) {
    if (flying_ruby_count >= FLYING_RUBY_CAPACITY) return;
    // The ruby starts with dx 0 and rise 8. It climbs 8+7+...+1 = 36 pixels and then falls.
    flying_rubies[flying_ruby_count++] = FlyingRuby{x, y, 0, 8, 0};
}

void update_sparkles() {
    int kept = 0;
    // A sparkle spawned with life 6 survives 5 updates with lives 5 to 1, drifting down one pixel
    // each time, and is dropped when its life reaches 0.
    for (int i = 0; i < sparkles.count; ++i) {
        const int life = sparkles.life[i] - 1;
        if (life <= 0) continue;
        sparkles.x[kept] = sparkles.x[i];
        sparkles.y[kept] = sparkles.y[i] + 1;
        sparkles.life[kept] = life;
        ++kept;
    }
    sparkles.count = kept;
}

void update_shot_impacts() {
    int kept = 0;
    for (int i = 0; i < impacts.count; ++i) {
        // An impact with IMPACT_TIMER 8 is kept for 7 updates.
        const int timer = impacts.timer[i] - 1;
        if (timer <= 0) continue;
        impacts.x[kept] = impacts.x[i];
        impacts.y[kept] = impacts.y[i];
        impacts.timer[kept] = timer;
        ++kept;
    }
    impacts.count = kept;
}

void update_score_popups() {
    int kept = 0;
    for (int i = 0; i < popups.count; ++i) {
        // Popups rise one pixel per update and vanish once their y would go below 0.
        const int y = popups.y[i] - 1;
        if (y < 0) continue;
        popups.x[kept] = popups.x[i];
        popups.y[kept] = y;
        popups.kind[kept] = popups.kind[i];
        ++kept;
    }
    popups.count = kept;
}

void update_brick_debris() {
    int kept = 0;
    for (int i = 0; i < debris.count; ++i) {
        // The new y is checked before anything else moves, so a piece that passes y 240 is removed
        // at once. dx decays by 1 toward ±4 quarter pixels, so a piece with dx 11 slows 10, 9,
        // ..., 4 and then keeps 4. dy grows toward 8, which acts as gravity.
        const int y = debris.y[i] + debris.dy[i];
        if (y > DEBRIS_BOTTOM) continue;
        int dx = debris.dx[i];
        const int x = debris.x[i] + dx;
        if (dx > DEBRIS_SETTLED_DX)
            --dx;
        else if (dx < -DEBRIS_SETTLED_DX)
            ++dx;
        int dy = debris.dy[i];
        if (dy < DEBRIS_MAX_DY) ++dy;
        debris.x[kept] = x;
        debris.y[kept] = y;
        debris.dx[kept] = dx;
        debris.dy[kept] = dy;
        debris.kind[kept] = debris.kind[i];
        debris.age[kept] = debris.age[i] + 1;
        ++kept;
    }
    debris.count = kept;
}

void update_popped_items() {
    // While the heroine is dying, rubies fall faster, reaching up to 8 pixels per update.
    const int fall_max = dying ? RUBY_FALL_MAX_DYING : RUBY_FALL_MAX;
    int kept = 0;
    for (int i = 0; i < flying_ruby_count; ++i) {
        FlyingRuby ruby = flying_rubies[i];
        // In the rising phase, any horizontal speed decays toward 0. Once rise reaches 0, the ruby
        // falls ever faster until fall_max.
        if (ruby.rise > 0) {
            ruby.x += ruby.dx;
            ruby.y -= ruby.rise;
            --ruby.rise;
            if (ruby.dx > 0)
                --ruby.dx;
            else if (ruby.dx < 0)
                ++ruby.dx;
        } else {
            ruby.y += ruby.fall;
            // A ruby that passes y 239 is dropped from the list.
            if (ruby.y > RUBY_BOTTOM) continue;
            if (ruby.fall < fall_max) ++ruby.fall;
        }
        flying_rubies[kept++] = ruby;
    }
    flying_ruby_count = kept;
}

int weather_kind_at(int position) {
    if (position < 0 || position >= WEATHER_TABLE_LENGTH) return WEATHER_NONE;
    return weather_kinds[position];
}

int weather_count_at(int position) {
    if (position < 0 || position >= WEATHER_TABLE_LENGTH) return 0;
    return weather_counts[position];
}

void init_weather(int count, int kind) {
    // No weather, and no storm, for an unknown kind or a count that leaves no particle.
    if (!valid_weather_kind(kind) || count <= 0) {
        weather_count = 0;
        flash_timer = 0;
        return;
    }
    if (count > WEATHER_CAPACITY) count = WEATHER_CAPACITY;
    weather_count = count;
    weather_kind = kind;
    // Storms always flash. Other kinds flash only when they are not the swaying kind and have more
    // than 40 particles, so kind 2 with 56 flashes while kind 0 with 80 does not.
    const bool storm = kind == WEATHER_STORM || (kind != WEATHER_SWAY && count > STORM_THRESHOLD);
    flash_timer = storm ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        WeatherParticle& p = weather[i];
        if (kind == WEATHER_STORM) {
            // Storm particles start exactly at -width. update_weather_particles skips any particle
            // at that position, so they stay parked.
            p.x0 = p.x = -weather_image_width(WEATHER_STORM);
            p.y = 0;
            p.sway = STORM_SPEED;
            p.drop = 0;
            continue;
        }
        // Particles are scattered over the whole 340-pixel band and over y 0 to 239.
        p.x0 = p.x = random_below(WEATHER_BAND);
        p.y = random_below(WEATHER_BOTTOM);
        if (kind == WEATHER_SWAY) {
            p.sway = random_below(512);
            p.drop = 1;
        } else {
            // sway is the horizontal step of -1, 0 or 1. Drop cycles 2, 3, 4, 5 with the index, so
            // neighbouring particles fall at four different speeds.
            p.sway = kind == WEATHER_STRAIGHT ? 0 : (kind == WEATHER_LEFT ? -1 : 1);
            p.drop = (i % 4) + 2;
        }
    }
}

void update_weather_particles() {
    if (alt_graphics || weather_count <= 0 || !valid_weather_kind(weather_kind)) return;
    // The count is clamped again because weather_count is a shared global.
    const int count = weather_count > WEATHER_CAPACITY ? WEATHER_CAPACITY : weather_count;
    const int width = weather_image_width(weather_kind);
    const int height = weather_image_height(weather_kind);
    for (int i = 0; i < count; ++i) {
        WeatherParticle& p = weather[i];
        switch (weather_kind) {
            case WEATHER_SWAY:
                // The angle is masked to 0..511 so the table index stays in range. Stepping it by
                // 4 completes one sway cycle every 128 updates around the fixed centre x0.
                p.x = p.x0 + ((cosine_table[p.sway & 511] * 8) >> 10);
                p.y += p.drop;
                p.sway = (p.sway + WEATHER_SWAY_STEP) & 511;
                reenter_at_top(p, height);
                break;
            case WEATHER_STORM:
                // A storm particle moves left by sway pixels along x0. Sine and cosine of
                // multiples of x0 make it wobble around that track and around its base y in drop.
                if (p.x0 <= -width) break;  // parked off the left edge until the next storm
                p.x0 -= p.sway;
                p.x = p.x0 + ((sine_table[(5 * p.x0) & 511] * 16) >> 10);
                p.y = p.drop + ((cosine_table[(3 * p.x0) & 511] * 16) >> 10);
                break;
            default:
                // The sideways drift wraps within 0..339, so the particle never drifts away.
                p.x = wrap_band(p.x + p.sway);
                p.y += p.drop;
                reenter_at_top(p, height);
                break;
        }
    }
}

void spawn_particle_ring() {
    // The ring replaces any current weather. Because it uses the swaying kind, it sways and falls,
    // and reenter_at_top parks it in the boss arenas.
    weather_count = RING_PARTICLES;
    weather_kind = WEATHER_SWAY;
    const int cx = boss.x + boss.width / 2;
    const int cy = boss.y + boss.height / 2;
    for (int i = 0; i < RING_PARTICLES; ++i) {
        const int a = (24 * i) & 511;
        WeatherParticle& p = weather[i];
        // Particle i sits at angle 24*i and at a radius that grows with i, which forms a spiral.
        // Particle 0 sits on the boss's centre.
        p.x0 = p.x = cx + ((cosine_table[a] * i) >> 10);
        p.y = cy + ((sine_table[a] * i) >> 10);
        // Each particle gets a random starting sway phase so the particles do not move in step.
        p.sway = random_below(512);
        p.drop = 1;
    }
}

int weather_screen_x(const WeatherParticle& particle, int camera) {
    if (weather_kind == WEATHER_STORM) return particle.x - camera;
    // After % the value lies in -339..339, and after subtracting 10 it lies in -349..329. The loop
    // lifts it into -10..329. For example, -700 gives -20, then -30, then 310. Storm particles
    // skip this wrapping and cross the view once.
    int x = (particle.x - camera) % WEATHER_BAND - 10;
    while (x < -10) x += WEATHER_BAND;
    return x;
}

// The weather picture as a stamp, checked against the picture at each drawing that shows a
// particle and listed again when it has changed.
static PixelStamp weather_stamp;

void draw_weather_particles() {
    if (alt_graphics || weather_count <= 0 || !valid_weather_kind(weather_kind)) return;
    SDL_Surface* image = weather_images[weather_kind];
    // Particles keep moving using the sheet's fallback sizes, but without a loaded picture nothing
    // is drawn.
    if (image == nullptr || screen == nullptr) return;
    const int count = weather_count > WEATHER_CAPACITY ? WEATHER_CAPACITY : weather_count;
    bool listed = false;
    for (int i = 0; i < count; ++i) {
        const int x = weather_screen_x(weather[i], camera_x);
        const int y = weather[i].y;
        // Far off-screen particles are skipped before SDL's 16-bit rectangle sees them.
        if (x <= -image->w || x >= SCREEN_W || y <= -image->h || y >= SCREEN_H) continue;
        // The stamp is prepared at most once per call, and only when at least one particle is on
        // screen.
        if (!listed) ready_stamp(weather_stamp, image, screen);
        listed = true;
        draw_stamp(weather_stamp, screen, x, y);
    }
}
