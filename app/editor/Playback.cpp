/*
 * Runs the chart's song for the editor: loading, play and pause, seeking, the transport display
 * and the hit sounds. All of it goes through the one `song` handle, and the slider, the time text
 * and the hit sounds each read the position from that sound, so no second clock has to be kept in
 * step.
 */
#include "app/editor/Editor.hpp"

#include "app/editor/GUITextureButton.hpp"
#include "app/editor/TransportText.hpp"
#include "app/editor/WidgetIds.hpp"
#include "engine/assets/SoundAsset.hpp"
#include "engine/assets/TextureAsset.hpp"

namespace fumenta {

namespace {

// The play button's faces in the "icons" texture.
void ShowFace(const sorv::GUI& panel, double iconX)
{
    GetTextureButton(panel, WidgetId::PlayMusic).setRegion(sorv::TextureAsset(u"icons").region(iconX, 0, 32, 32));
}

} // namespace

sorv::String Editor::loadSong()
{
    // `song` is replaced even when a failure text comes back, since LoadSong then hands over the
    // silent song.
    LoadedSong loaded = LoadSong(score);
    song = loaded.sound;
    return loaded.failure;
}

void Editor::playMusic()
{
    ShowFace(mainPanel, 32);
    song.play(0.0);
}

void Editor::pauseMusic()
{
    ShowFace(mainPanel, 0);
    song.pause(0.0);
}

void Editor::togglePlayback()
{
    // The sound's own state decides here, not the face the button shows.
    if (song.isPlaying())
    {
        pauseMusic();
    }
    else
    {
        playMusic();
    }
}

void Editor::seekMusic(double fraction)
{
    // A fraction of 0.25 in a 200-second song seeks to second 50.
    const double position = fraction * song.lengthSeconds();
    song.setPositionSeconds(position);
    markPlayedBefore(position);
}

void Editor::updateTransport()
{
    const double position = song.positionSeconds();
    const double length = song.lengthSeconds();
    mainPanel.getSlider(WidgetId::SeekMusic).setValue(SeekFraction(position, length));
    mainPanel.getText(WidgetId::MusicTime).text = TransportText(position, length);
}

void Editor::playHitSounds()
{
    PlayPassedNotes(layout.noteList, layout.passes, song.positionSeconds(), hitSoundCursor,
                    [this](const sorv::PlayableNote& note)
                    {
                        // A note type without a sound name passes silently.
                        if (const char16_t* name = HitSoundName(note.type))
                        {
                            sorv::SoundAsset(name).playExtraVoice(score.seVolume);
                        }
                    });
}

} // namespace fumenta
