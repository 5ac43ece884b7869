// Sparkles, impacts, popups, debris, flying rubies and the weather.
#include "gameplay/effects.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/player.h"
#include "platform/random.h"
#include "platform/sprites.h"
#include "platform/video.h"
#include "support/wait_until.h"

namespace {

// Empties every effect list and the weather state, and clears dying, level_position and
// alt_graphics, which the updates read, so each test starts from nothing.
void clear_lists() {
    sparkles.count = impacts.count = popups.count = debris.count = 0;
    flying_ruby_count = 0;
    weather_count = 0;
    weather_kind = WEATHER_NONE;
    flash_timer = 0;
    dying = 0;
    level_position = 0;
    alt_graphics = 0;
}

TEST(Effects, LifetimesOfSparklesImpactsAndPopups) {
    clear_lists();
    spawn_sparkle(10, 50, SPARKLE_LIFE);
    spawn_impact(20, 30);
    add_popup(5, 100, POPUP_CHAIN_50);
    // A sparkle of SPARKLE_LIFE survives five updates and is gone on the sixth, and an impact is
    // gone on the eighth. By then the sparkle has drifted from y 50 to 55.
    for (int step = 1; step <= 8; ++step) {
        update_sparkles();
        update_shot_impacts();
        EXPECT_EQ(sparkles.count, step < 6 ? 1 : 0) << "step " << step;
        EXPECT_EQ(impacts.count, step < 8 ? 1 : 0) << "step " << step;
        if (step == 5) {
            EXPECT_EQ(sparkles.y[0], 55) << "a sparkle drifts down 5 pixels";
        }
    }
    // A popup survives 100 updates and is removed on the 101st.
    for (int update = 1; update <= 101; ++update) {
        update_score_popups();
        EXPECT_EQ(popups.count, update < 101 ? 1 : 0) << "update " << update;
    }
}

TEST(Effects, UpdatesKeepTheSurvivorsInOrder) {
    clear_lists();
    // Lives alternate 1 and 3. The update removes the three with life 1, keeps x 1, 3 and 5 in
    // their order, and lowers their life from 3 to 2.
    for (int i = 0; i < 6; ++i) spawn_sparkle(i, 0, i % 2 == 0 ? 1 : 3);
    update_sparkles();
    ASSERT_EQ(sparkles.count, 3);
    EXPECT_EQ(sparkles.x[0], 1);
    EXPECT_EQ(sparkles.x[1], 3);
    EXPECT_EQ(sparkles.x[2], 5);
    EXPECT_EQ(sparkles.life[2], 2);
}

TEST(Effects, FullListsDropNewEntries) {
    clear_lists();
    for (int i = 0; i < SPARKLE_CAPACITY + 3; ++i) spawn_sparkle(i, 0, 6);
    for (int i = 0; i < IMPACT_CAPACITY + 3; ++i) spawn_impact(i, 0);
    for (int i = 0; i < POPUP_CAPACITY + 3; ++i) add_popup(i, 0, 1);
    for (int i = 0; i < FLYING_RUBY_CAPACITY + 3; ++i) spawn_flying_ruby(i, 0);
    EXPECT_EQ(sparkles.count, SPARKLE_CAPACITY);
    EXPECT_EQ(impacts.count, IMPACT_CAPACITY);
    EXPECT_EQ(popups.count, POPUP_CAPACITY);
    EXPECT_EQ(flying_ruby_count, FLYING_RUBY_CAPACITY);
    // The last sparkle kept is the one spawned at index SPARKLE_CAPACITY - 1, so spawns into a
    // full list are dropped rather than overwriting.
    EXPECT_EQ(sparkles.x[SPARKLE_CAPACITY - 1], SPARKLE_CAPACITY - 1);
}

TEST(Debris, BurstsAreAddedOnlyWhole) {
    clear_lists();
    debris.count = 90;
    spawn_brick_debris(100, 50);
    EXPECT_EQ(debris.count, 96);
    // A burst is six pieces with x in quarter pixels. The first starts at 4 * (100 - 12) and the
    // last at 4 * (100 + 4), both 8 above y 50.
    EXPECT_EQ(debris.x[90], 4 * 88);
    EXPECT_EQ(debris.y[90], 42);
    EXPECT_EQ(debris.x[95], 4 * 104);
    EXPECT_EQ(debris.dx[95], 9);
    // Six more pieces after 91 would not fit in a list that took them after 90, so none of the
    // burst is added.
    debris.count = 91;
    spawn_brick_debris(100, 50);
    EXPECT_EQ(debris.count, 91);
}

TEST(Debris, PiecesSlowSidewaysFallFasterAndLeaveBelowTheScreen) {
    clear_lists();
    spawn_brick_debris(100, 50);
    // Piece 0: x 88 (352 quarters), dx -12, dy -8.
    update_brick_debris();
    EXPECT_EQ(debris.x[0], 352 - 12);
    EXPECT_EQ(debris.dx[0], -11);
    EXPECT_EQ(debris.y[0], 42 - 8);
    EXPECT_EQ(debris.dy[0], -7);
    EXPECT_EQ(debris.age[0], 1);
    // After 31 updates in all, dx has crept from -12 to -4 and dy from -8 to 8, where both stop
    // changing.
    for (int i = 0; i < 30; ++i) update_brick_debris();
    EXPECT_EQ(debris.dx[0], -4) << "the sideways speed settles at 4 quarters";
    EXPECT_EQ(debris.dy[0], 8) << "the fall stops speeding up at 8";
    int updates = 31;
    while (debris.count > 0 && updates < 200) {
        update_brick_debris();
        ++updates;
        // A piece is removed once it falls past the screen, so no piece still in the list lies
        // below y 240.
        for (int i = 0; i < debris.count; ++i) EXPECT_LE(debris.y[i], 240);
    }
    EXPECT_EQ(debris.count, 0) << "the debris never left the screen";
}

TEST(FlyingRubies, RiseThirtySixPixelsThenFallUpToFourOrEightWhileDying) {
    for (const int dying_now : {0, 1}) {
        clear_lists();
        dying = dying_now;
        spawn_flying_ruby(80, 100);
        int highest = 100;
        int fastest = 0;
        int previous = 100;
        const int updates = steps_until([] { return flying_ruby_count == 0; },
                                        [&] {
                                            update_popped_items();
                                            if (flying_ruby_count == 0) return;
                                            const int y = flying_rubies[0].y;
                                            if (y < highest) highest = y;
                                            if (y - previous > fastest) fastest = y - previous;
                                            previous = y;
                                        },
                                        1000);
        ASSERT_GE(updates, 0) << "the ruby never left the screen";
        // Starting at 100, the ruby rises to 64, 36 pixels up. It then falls at most 4 per update,
        // or 8 while dying, and is removed only after passing y 231.
        EXPECT_EQ(highest, 64);
        EXPECT_EQ(fastest, dying_now ? 8 : 4);
        EXPECT_GT(previous, 231);
    }
}

TEST(FlyingRubies, ASpilledRubyDriftsSidewaysOnlyWhileItRises) {
    clear_lists();
    // The ruby starts at x 100 with dx -3 and three updates of rise. Each rising update moves x by
    // dx and shrinks dx by one toward zero: 100 - 3, then - 2, then - 1. Once rise reaches 0, x
    // stays at 94.
    flying_rubies[0] = FlyingRuby{100, 2, -3, 3, 0};
    flying_ruby_count = 1;
    update_popped_items();
    EXPECT_EQ(flying_rubies[0].x, 97);
    EXPECT_EQ(flying_rubies[0].dx, -2);
    update_popped_items();
    update_popped_items();
    EXPECT_EQ(flying_rubies[0].x, 97 - 2 - 1);
    EXPECT_EQ(flying_rubies[0].rise, 0);
    update_popped_items();
    EXPECT_EQ(flying_rubies[0].x, 94);
}

TEST(Weather, SetUpDecidesTheCountAndTheStorm) {
    struct Case {
        const char* what;
        int count, kind;
        int want_count, want_flash;
    };
    // No kind, no particles, a negative count or an unknown kind all leave no weather and no storm
    // flash. Straight rain storms above 40 particles and slanting rain at 80. Snow never storms,
    // kind 4 always storms, and counts are cut to WEATHER_CAPACITY.
    const Case cases[] = {
        {"no weather", 32, -1, 0, 0},
        {"no particles", 0, 1, 0, 0},
        {"a count below 0", -7, 2, 0, 0},
        {"an unknown kind", 20, 7, 0, 0},
        {"heavy straight rain", 41, 1, 41, 1},
        {"light straight rain", 40, 1, 40, 0},
        {"heavy slanting rain", 80, 3, 80, 1},
        {"snow never storms", 80, 0, 80, 0},
        {"large pictures", 1, 4, 1, 1},
        {"more than the list holds", 200, 2, WEATHER_CAPACITY, 1},
    };
    for (const Case& c : cases) {
        clear_lists();
        // The 60 and 12 preset here show that set-up overwrites both values, even when it turns
        // the weather off.
        flash_timer = 60;
        weather_count = 12;
        init_weather(c.count, c.kind);
        EXPECT_EQ(weather_count, c.want_count) << c.what;
        EXPECT_EQ(flash_timer, c.want_flash) << c.what;
    }
}

TEST(Weather, StormPicturesStartParkedOffTheLeftEdge) {
    clear_lists();
    for (WeatherParticle& p : weather) p = WeatherParticle{1, 2, 3, 5, 6};
    init_weather(10, WEATHER_STORM);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(weather[i].x0, -16);
        EXPECT_EQ(weather[i].x, -16);
        EXPECT_EQ(weather[i].y, 0);
        EXPECT_EQ(weather[i].sway, 4);
        EXPECT_EQ(weather[i].drop, 0);
    }
    // A parked picture stays at -16. Once moved to 400 with a drop, it moves left 4 per update,
    // and x and y swing within 16 of x0 and the drop.
    update_weather_particles();
    EXPECT_EQ(weather[0].x0, -16) << "parked until the storm launches it";
    weather[0].x0 = weather[0].x = 400;
    weather[0].drop = 100;
    update_weather_particles();
    EXPECT_EQ(weather[0].x0, 396);
    EXPECT_NEAR(weather[0].x, 396, 16);
    EXPECT_NEAR(weather[0].y, 100, 16);
}

TEST(Weather, FallingParticlesComeBackAtTheTopExceptInTwoBossArenas) {
    struct Case {
        int position;
        int kind;
        int want_y, want_drop;
    };
    // At positions 4 and 9 a particle at y 240 comes back above the top, at -5 with drop 3 or -8
    // with drop 1. At 17 and 53 it carries on down to 241 or 243, and no particle is removed.
    const Case cases[] = {
        {4, WEATHER_STRAIGHT, 1 - 6, 3},
        {9, WEATHER_SWAY, 1 - 9, 1},
        {17, WEATHER_SWAY, 241, 0},
        {53, WEATHER_LEFT, 243, 0},
    };
    for (const Case& c : cases) {
        clear_lists();
        init_weather(8, c.kind);
        level_position = c.position;
        weather[1].y = 240;
        update_weather_particles();
        EXPECT_EQ(weather[1].y, c.want_y) << "position " << c.position;
        EXPECT_EQ(weather[1].drop, c.want_drop) << "position " << c.position;
        EXPECT_EQ(weather_count, 8);
    }
}

TEST(Weather, SidewaysDriftAndSway) {
    clear_lists();
    init_weather(4, WEATHER_LEFT);
    weather[0].x = 0;
    weather[0].y = 10;
    update_weather_particles();
    // Moving left from 0 wraps x into the band, and the particle falls 2 per update.
    EXPECT_EQ(weather[0].x, 339) << "kept inside the 340-pixel band it is drawn in";
    EXPECT_EQ(weather[0].y, 12);

    init_weather(4, WEATHER_SWAY);
    weather[0].x0 = 100;
    weather[0].sway = 510;
    update_weather_particles();
    EXPECT_EQ(weather[0].x, 107);  // cosine of step 510 is 1023: 1023 * 8 >> 10
    // The sway step advances from 510 and wraps round to 2.
    EXPECT_EQ(weather[0].sway, 2);
    weather[0].sway = 256;
    update_weather_particles();
    // At sway 256 the offset is the full 8 pixels the other way: 100 - 8 = 92.
    EXPECT_EQ(weather[0].x, 92);

    alt_graphics = 1;
    const int y = weather[0].y;
    update_weather_particles();
    EXPECT_EQ(weather[0].y, y) << "the simple graphics have no weather";
}

TEST(Weather, ParticlesWrapAroundTheViewInA340PixelBand) {
    clear_lists();
    init_weather(1, WEATHER_STRAIGHT);
    const WeatherParticle p{0, 95, 0, 0, 2};
    // The screen x is (x - camera) wrapped into 0..339, then moved 10 left. Camera 100 gives 335 -
    // 10 = 325, and camera 1000 gives 115 - 10 = 105.
    EXPECT_EQ(weather_screen_x(p, 100), 325);
    EXPECT_EQ(weather_screen_x(p, 95), -10);
    EXPECT_EQ(weather_screen_x(p, 0), 85);
    EXPECT_EQ(weather_screen_x(p, 1000), 105);
    init_weather(1, WEATHER_STORM);
    // Storm pictures skip the band and the shift: 95 - 100 = -5.
    EXPECT_EQ(weather_screen_x(p, 100), -5);
}

TEST(Weather, StageTablesAndTheirEnds) {
    struct Case {
        int position, kind, count;
    };
    // Positions outside the tables, -1, 64 and 200, give no weather, like the positions marked -1.
    // Position 63 has kind 0 with a count of 0.
    const Case cases[] = {{0, -1, 0},  {1, 2, 32},  {5, 2, 80},  {8, -1, 0},  {9, 0, 32},
                          {15, 0, 80}, {17, -1, 0}, {37, 4, 80}, {38, -1, 0}, {63, 0, 0},
                          {64, -1, 0}, {-1, -1, 0}, {200, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(weather_kind_at(c.position), c.kind) << c.position;
        EXPECT_EQ(weather_count_at(c.position), c.count) << c.position;
    }
}

TEST(Weather, TheBossRingIsASinkingSpiralAroundTheBossCentre) {
    clear_lists();
    boss.x = 100;
    boss.y = 50;
    boss.width = 40;
    boss.height = 60;
    spawn_particle_ring();
    EXPECT_EQ(weather_count, 40);
    EXPECT_EQ(weather_kind, WEATHER_SWAY);
    // The ring's first particle sits at the boss centre, (100 + 40 / 2, 50 + 60 / 2) = (120, 80).
    // Particle i lies no more than i pixels from it in x and in y.
    EXPECT_EQ(weather[0].x, 120);
    EXPECT_EQ(weather[0].y, 80);
    for (int i = 0; i < 40; ++i) {
        EXPECT_LE(std::abs(weather[i].x - 120), i);
        EXPECT_LE(std::abs(weather[i].y - 80), i);
        EXPECT_EQ(weather[i].drop, 1);
    }
}

}  // namespace

namespace {

uint16_t pixel_at(SDL_Surface* surface, int x, int y) {
    // The pitch is in bytes, so halving it gives the row stride in 16-bit pixels.
    return static_cast<const uint16_t*>(surface->pixels)[y * surface->pitch / 2 + x];
}

TEST(Weather, ParticlesAreDrawnWholeWhereTheBandPutsThem) {
    clear_lists();
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_W, SCREEN_H, 16, 0xF800, 0x07E0, 0x1F, 0);
    SDL_Surface* drop = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 6, 16, 0xF800, 0x07E0, 0x1F, 0);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(drop, nullptr);
    SDL_FillRect(drop, nullptr, 0xFFFF);
    weather_images[WEATHER_STRAIGHT] = drop;
    init_weather(1, WEATHER_STRAIGHT);
    weather[0] = WeatherParticle{0, 95, 50, 0, 2};

    camera_x = 100;  // drawn at x 325, right of the screen
    draw_weather_particles();
    EXPECT_EQ(pixel_at(screen, 319, 52), 0);
    camera_x = 0;
    draw_weather_particles();
    // Camera 0 puts the 3 by 6 drop at x 85, so it covers x 85 to 87 and y 50 to 55 and nothing
    // past them.
    EXPECT_EQ(pixel_at(screen, 85, 50), 0xFFFF);
    EXPECT_EQ(pixel_at(screen, 87, 55), 0xFFFF);
    EXPECT_EQ(pixel_at(screen, 88, 55), 0);
    EXPECT_EQ(pixel_at(screen, 85, 56), 0);

    SDL_FillRect(screen, nullptr, 0);
    alt_graphics = 1;
    draw_weather_particles();
    EXPECT_EQ(pixel_at(screen, 85, 50), 0) << "the simple graphics have no weather";

    // Clears the image slot before freeing the surfaces and nulls screen, so no later test draws
    // into freed surfaces.
    weather_images[WEATHER_STRAIGHT] = nullptr;
    SDL_FreeSurface(drop);
    SDL_FreeSurface(screen);
    screen = nullptr;
}

}  // namespace
