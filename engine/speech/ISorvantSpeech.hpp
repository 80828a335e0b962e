#pragma once
// The speech component: reads text aloud with a voice chosen by language
// (from the text when the caller names none), at the component's rate and
// volume, without making the caller wait for the speaking. A new request
// cuts off whatever is still being spoken. Languages are LCIDs.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class ISorvantSpeech : public ISorvantComponent
{
public:
    // Starts the synthesiser if needed and finds a voice for the language;
    // true when there is one.
    virtual bool prepare(uint32 language) = 0;
    virtual void setDefaultLanguage(uint32 language) = 0;
    virtual uint32 getDefaultLanguage() = 0;
    // Language 0: chosen by the text. With xml the text is the Speech API's
    // markup (SpeechXml: silence, rate, volume, pitch, emph, spell); either
    // way each "_" of the text is a 200 ms pause.
    virtual bool speak(const String& text, uint32 language, bool xml) = 0;
    virtual bool isSpeaking() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // 0..1.
    virtual void setVolume(double volume) = 0;
    virtual double getVolume() = 0;
    // -10..10.
    virtual void setRate(int32 rate) = 0;
    virtual int32 getRate() = 0;
};

} // namespace sorv
