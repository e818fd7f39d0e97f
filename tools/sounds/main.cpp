// quivra-sounds OUTDIR: writes the game's music loops and sound effects.
//
// Music: four-bar loops built from a bass line, a chord pad and a plucked
// arpeggio; every note ends inside the loop, so the loop point is seamless.
// Effects: short clips from swept oscillators and filtered noise.
// The output is deterministic (a fixed noise seed), so builds are repeatable.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// One generator state is shared by every AddNoise call, so adding, removing or reordering noisy
// effects in main changes the noise of those rendered after it. The music loops don't draw from
// it.
uint32_t g_noise = 0x1234567u;
float Noise() {
    // Unsigned overflow wraps by definition, which keeps the sequence the same everywhere. The low
    // 8 bits are dropped, and the remaining 24 fit a float exactly, giving values from -1 up to
    // just below 1.
    g_noise = g_noise * 1664525u + 1013904223u;
    return float(g_noise >> 8) / float(1u << 24) * 2.f - 1.f;
}

double NoteHz(int midi) {
    // Equal temperament around note 69 at 440 Hz: note 57 is 12 semitones lower, so 440 * 2^-1 =
    // 220 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Attack-decay envelope over `len` seconds.
float Env(double t, double len, double attack, double release) {
    // Silent outside the note. Inside, the two linear ramps are multiplied, so they may overlap in
    // a short note. With len 0.06, attack 0.002 and release 0.01, the level is 0.5 at t = 0.001
    // and again at t = 0.055.
    if (t < 0 || t > len) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double r = release > 0 ? std::min(1.0, (len - t) / release) : 1.0;
    return float(a * r);
}

// Mixes one note of fixed pitch into b, adding to what is already there, so layers can be stacked
// in one buffer. Times are in seconds and start must not be negative, since only the upper end of
// the buffer is checked. A decayPerSec of 0 holds the level between the ramps.
void AddTone(Buffer& b, double start, double len, double hz, float amp,
             const std::function<float(double phase)>& wave, double attack, double release,
             double decayPerSec = 0) {
    const int s0 = int(start * kRate);
    const int n = int(len * kRate);
    for (int i = 0; i < n && s0 + i < int(b.size()); ++i) {
        const double t = double(i) / kRate;
        // The wave functions expect a phase from 0 up to 1, so only the fraction of the cycles
        // played so far is kept.
        const double ph = std::fmod(t * hz, 1.0);
        const float decay = decayPerSec > 0 ? float(std::exp(-decayPerSec * t)) : 1.f;
        b[s0 + i] += amp * decay * Env(t, len, attack, release) * wave(ph);
    }
}

float Sine(double ph) {
    return float(std::sin(2 * kPi * ph));
}
// Runs from -1 at phase 0 to 1 at 0.5 and back, so both branches meet without a jump. It starts at
// -1 rather than 0, and the attack ramp keeps that from clicking.
float Tri(double ph) {
    return float(ph < 0.5 ? 4 * ph - 1 : 3 - 4 * ph);
}
float Square(double ph) {
    return ph < 0.5 ? 0.6f : -0.6f;
}
float Saw(double ph) {
    return float(2 * ph - 1) * 0.7f;
}

// The recipe for one loop. The number of chords sets the number of bars, and lead is the waveform
// of the arpeggio only; bass and pad have fixed ones.
struct Style {
    int root;                 // midi note of the key
    std::vector<int> chords;  // chord roots (semitones above root), one per bar
    bool minor;
    double bpm;
    std::function<float(double)> lead;
};

Buffer MakeLoop(const Style& st) {
    // Seconds per beat, four beats to a bar. The menu loop at 96 bpm has beats of 0.625 s, so its
    // four bars last 10 s, or 220500 samples.
    const double beat = 60.0 / st.bpm;
    const int bars = int(st.chords.size());
    const double len = bars * 4 * beat;
    Buffer b(size_t(len * kRate), 0.f);
    // The third is the only interval that differs between minor and major: 3 or 4 semitones above
    // the chord root.
    const int third = st.minor ? 3 : 4;
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 4 * beat;
        const int c = st.root + st.chords[bar];
        // Bass: root on beats 1 and 3, fifth on 2 and 4.
        for (int k = 0; k < 4; ++k)
            AddTone(b, t0 + k * beat, beat * 0.9, NoteHz(c - 12 + (k % 2 ? 7 : 0)), 0.22f, Tri,
                    0.01, 0.08);
        // Pad: the chord held through the bar.
        for (int iv : {0, third, 7})
            AddTone(b, t0, 4 * beat - 0.02, NoteHz(c + 12 + iv), 0.05f, Sine, 0.3, 0.3);
        // Arpeggio in eighths, up and down the chord.
        const int arp[8] = {0, third, 7, 12, 7, third, 0, 7};
        // Each note fills 95% of its eighth, so even the last one fades out before the loop ends.
        for (int k = 0; k < 8; ++k)
            AddTone(b, t0 + k * beat / 2, beat / 2 * 0.95, NoteHz(c + 12 + arp[k]), 0.10f, st.lead,
                    0.005, 0.05, 6.0);
    }
    return b;
}

Buffer Effect(double len) {
    return Buffer(size_t(len * kRate), 0.f);
}

// A tone whose pitch glides from hz0 to hz1.
void AddSweep(Buffer& b, double hz0, double hz1, float amp, double attack,
              const std::function<float(double)>& wave, double decayPerSec) {
    // The phase is accumulated sample by sample because the pitch changes: multiplying the time by
    // the current pitch, as AddTone can for a fixed one, would make the glide run too far.
    double ph = 0;
    const double len = double(b.size()) / kRate;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = hz0 + (hz1 - hz0) * (t / len);
        ph = std::fmod(ph + hz / kRate, 1.0);
        b[i] += amp * Env(t, len, attack, 0.01) * float(std::exp(-decayPerSec * t)) * wave(ph);
    }
}

// Noise through a one-pole low-pass (`smooth` near 1 is darker).
void AddNoise(Buffer& b, float amp, float smooth, double decayPerSec) {
    // The filter's memory, carried between samples. With smooth 0.85, each output is 85% of the
    // previous one plus 15% of a new noise value.
    float y = 0;
    const double len = double(b.size()) / kRate;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        y = smooth * y + (1 - smooth) * Noise();
        b[i] += amp * Env(t, len, 0.002, 0.01) * float(std::exp(-decayPerSec * t)) * y;
    }
}

bool WriteWav(const std::filesystem::path& file, const Buffer& b) {
    // Item names contain a folder, such as "music/menu", so this creates the music and sound
    // folders under the output folder.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream f(file, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample. The 36 added to the RIFF size below covers the header after its first
    // 8 bytes: a 0.5 s effect has 11025 samples, so data is 22050 and the RIFF size 22086.
    const uint32_t data = uint32_t(b.size() * 2);
    f.write("RIFF", 4);
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    for (float s : b) {
        // Layers are summed without a limit, so the clamp must come before the conversion to keep
        // it within int16_t. Full scale maps to 32000: 0.5 becomes 16000, and -1.5 becomes -32000.
        const auto v = int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32000.f));
        u16(uint16_t(v));
    }
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quivra-sounds OUTDIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    struct Item {
        const char* name;
        Buffer buf;
    };
    // Everything is rendered into memory first; files are written only in the loop at the end.
    std::vector<Item> items;

    items.push_back({"music/menu", MakeLoop({57, {0, 5, 8, 7}, false, 96, Tri})});
    items.push_back({"music/battle_woods", MakeLoop({52, {0, 8, 3, 10}, true, 132, Square})});
    items.push_back({"music/battle_dunes", MakeLoop({50, {0, 1, 10, 8}, true, 120, Saw})});
    items.push_back({"music/battle_frost", MakeLoop({55, {0, 3, 8, 10}, true, 112, Sine})});
    items.push_back({"music/battle_lava", MakeLoop({48, {0, 1, 0, 6}, true, 140, Saw})});
    items.push_back({"music/battle_crypt", MakeLoop({53, {0, 8, 1, 7}, true, 90, Tri})});

    // One working buffer serves all the effects. push_back stores a copy, so assigning a fresh
    // Effect to b leaves the stored clips alone.
    Buffer b = Effect(0.06);
    AddSweep(b, 1400, 900, 0.5f, 0.002, Sine, 40);
    items.push_back({"sound/ui_btn", b});
    b = Effect(0.18);
    AddSweep(b, 500, 1200, 0.3f, 0.01, Tri, 12);
    AddNoise(b, 0.15f, 0.6f, 20);
    items.push_back({"sound/ui_page", b});
    b = Effect(0.2);
    AddSweep(b, 220, 90, 0.5f, 0.003, Square, 14);
    AddNoise(b, 0.35f, 0.8f, 18);
    items.push_back({"sound/behit", b});
    b = Effect(0.12);
    AddSweep(b, 1318, 1318, 0.25f, 0.002, Sine, 25);
    // The second, higher note enters at 0.045 s and lasts 0.075 s, ending with the 0.12 s clip.
    AddTone(b, 0.045, 0.075, 1975, 0.25f, Sine, 0.002, 0.02, 30);
    items.push_back({"sound/pickup", b});
    b = Effect(0.12);
    AddNoise(b, 0.4f, 0.3f, 35);
    AddSweep(b, 900, 400, 0.15f, 0.002, Tri, 30);
    items.push_back({"sound/fire_bow", b});
    b = Effect(0.08);
    AddNoise(b, 0.45f, 0.7f, 50);
    items.push_back({"sound/hit_bow", b});
    b = Effect(0.07);
    AddSweep(b, 700, 300, 0.3f, 0.001, Square, 45);
    items.push_back({"sound/fire_repeater", b});
    b = Effect(0.06);
    AddNoise(b, 0.4f, 0.5f, 60);
    items.push_back({"sound/hit_repeater", b});
    b = Effect(0.25);
    AddSweep(b, 300, 1100, 0.25f, 0.02, Sine, 8);
    AddSweep(b, 450, 1650, 0.12f, 0.02, Tri, 8);
    items.push_back({"sound/fire_staff", b});
    b = Effect(0.2);
    AddSweep(b, 900, 200, 0.3f, 0.002, Sine, 15);
    AddNoise(b, 0.2f, 0.85f, 15);
    items.push_back({"sound/hit_staff", b});
    // A chest lid: a knock, then a rising chime.
    b = Effect(0.5);
    AddNoise(b, 0.3f, 0.08f, 30);
    AddSweep(b, 660, 1320, 0.25f, 0.01, Sine, 4);
    AddTone(b, 0.2, 0.45, 1760, 0.2f, Tri, 0.01, 0.2, 6);
    items.push_back({"sound/open_box", b});
    // The talent wheel: quick ticks rising in pitch, then a bright ding.
    b = Effect(0.6);
    // Ticks start every 0.06 s and last 0.035 s, climbing from 700 to 1150 Hz. The last ends at
    // 0.335 s, before the ding at 0.38 s.
    for (int i = 0; i < 6; ++i)
        AddTone(b, 0.06 * i, 0.035, 700 + 90 * i, 0.22f, Square, 0.001, 0.02, 60);
    AddTone(b, 0.38, 0.22, 1568, 0.25f, Sine, 0.005, 0.15, 8);
    items.push_back({"sound/talent_roll", b});

    // Stops at the first file that fails; those already written stay in place.
    for (const Item& it : items) {
        const auto file = out / (std::string(it.name) + ".wav");
        if (!WriteWav(file, it.buf)) {
            std::cerr << "quivra-sounds: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
