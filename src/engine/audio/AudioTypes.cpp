/*
 * Describes the audio types to the reflection system, so that their fields can be reached by name.
 * The three types built on `Tone` share one helper for its fields, and each adds its own after it.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/reflect/Reflect.h"

namespace engine {
namespace {

// `&T::FindFault` is looked up in `T`: a `Sound` is checked by its own version, which ends by
// calling Tone's, while an `AudioClip` uses the one it inherits.
template <class T>
TypeBuilder<T> WithToneFields(TypeBuilder<T> type)
{
    return type.Field("Notes", &Tone::Notes)
        .Field("NoteLength", &Tone::NoteLength)
        .Field("Wave", &Tone::Wave)
        .Field("Volume", &Tone::Volume)
        .Field("Swell", &Tone::Swell)
        .Check(&T::FindFault);
}

} // namespace

void RegisterAudioTypes()
{
    ReflectEnum<Waveform>("Waveform",
                          {{"Sine", Waveform::Sine}, {"Triangle", Waveform::Triangle}, {"Noise", Waveform::Noise}});
    WithToneFields(Reflect<Tone>("Tone"));
    WithToneFields(Reflect<AudioClip, Asset>("AudioClip"));
    WithToneFields(Reflect<Sound>("Sound"))
        .Field("Loop", &Sound::Loop)
        .Field("Range", &Sound::Range)
        .Field("State", &Sound::State)
        .Field("Switch", &Sound::Switch)
        .Field("Cases", &Sound::Cases)
        .Field("Parameter", &Sound::Parameter)
        .Field("Gain", &Sound::Gain);
    Reflect<SoundBank, Asset>("SoundBank").Field("Sounds", &SoundBank::Sounds).Field("Language", &SoundBank::Language);
    // `Volume` goes through its setter, so that a value set by name is clamped and reaches the
    // playing voice too.
    Reflect<AudioSource, Component>("AudioSource")
        .Field("Clip", &AudioSource::Clip)
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Property("Volume", &AudioSource::Volume, &AudioSource::SetVolume);
    Reflect<AudioListener, Component>("AudioListener");
}

} // namespace engine
