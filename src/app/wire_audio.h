#pragma once
// The sound, the first-time guide and the settings screen, wired to the
// subsystems that use them: every interface sound, pickup, weapon and music
// request goes to AudioMgr; the guide's progress lives in the profile; the
// battle's walking hint follows the guide rules; logout erases the profile
// through the save storage. Safe to call again (tests do): it provides the
// same objects once more.
namespace qv {

void WireAudio();

// Opens the mixer output on a real audio device (not for headless runs);
// without a device the game keeps the silent output.
void OpenAudioOutput(bool headless);
// Drops the output (at quit, after the engine is gone).
void CloseAudioOutput();

}  // namespace qv
