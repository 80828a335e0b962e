/*
 * Plays into the ALSA sequencer through a client and port of its own, subscribed to the port
 * chosen as mapper. Opening makes the port, lists the system's ports, connects to one and then
 * creates the encoder that turns message bytes into events. Short and exclusive messages both end
 * in one function that sends the event past queue and buffer. A non-null m_seq is what marks the
 * output as open.
 */
#include "platform/midi/SequencerOutput.hpp"

#include "platform/alsa/AlsaMessages.hpp"
#include "platform/midi/MapperPort.hpp"
#include "platform/midi/OpenErrors.hpp"

#include <alsa/asoundlib.h>

#include <vector>

namespace sorv::platform::midi {

namespace {

// A port must have both bits: one to take events, the other to let clients subscribe it to theirs.
constexpr unsigned WritableCapability = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// A short message is at most three bytes; the encoder needs no more room.
constexpr std::size_t EncoderBytes = 3;

// Mode 0 is blocking, so sending waits for room instead of failing when the kernel's pool is full.
int OpenForOutput(snd_seq_t** handle)
{
    return snd_seq_open(handle, "default", SND_SEQ_OPEN_OUTPUT, 0);
}

std::vector<SequencerPort> ListPorts(snd_seq_t* seq)
{
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    std::vector<SequencerPort> ports;
    // The query looks for the next id above the one set, so -1 starts at client 0; the ports below
    // work the same way.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0)
    {
        const int id = snd_seq_client_info_get_client(client);
        const char* name = snd_seq_client_info_get_name(client);
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0)
        {
            const unsigned capability = snd_seq_port_info_get_capability(port);
            ports.push_back({id, snd_seq_port_info_get_port(port),
                             (capability & WritableCapability) == WritableCapability, name ? name : ""});
        }
    }
    return ports;
}

class SequencerOutput final : public MidiOutput
{
public:
    explicit SequencerOutput(SequencerOpen open) : m_open(std::move(open)) {}
    ~SequencerOutput() override { close(); }

    MidiOpenResult open() override
    {
        if (m_seq)
        {
            return {};
        }
        alsa::SilenceAlsa();
        snd_seq_t* seq = nullptr;
        const int opened = m_open(&seq);
        if (opened < 0 || !seq)
        {
            // A success without a handle is treated as no device.
            return OpenResultOf(opened < 0 ? -opened : ENODEV);
        }
        const MidiOpenResult result = connect(seq);
        if (!result.opened())
        {
            // connect() has not kept the handle when it fails, so it is closed here, and the port
            // made on it goes too.
            snd_seq_close(seq);
        }
        return result;
    }

    bool sendShort(std::uint32_t message) override
    {
        if (!m_seq)
        {
            return false;
        }
        // Forgets a message that an earlier call left half encoded.
        snd_midi_event_reset_encode(m_encoder);
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // Lowest byte first: 0x403C90 goes in as 0x90, 0x3C, 0x40, and the third completes a
        // note-on. A program change (0xC0) is complete after two, so its third byte is never
        // looked at.
        for (std::size_t i = 0; i < EncoderBytes; ++i)
        {
            auto byte = static_cast<unsigned char>(message >> (8 * i));
            // A data byte with its top bit would start another message.
            if (i > 0)
            {
                byte &= 0x7F;
            }
            const long done = snd_midi_event_encode_byte(m_encoder, byte, &event);
            if (done < 0)
            {
                return false;
            }
            if (done == 1)
            {
                return output(event);
            }
        }
        // A status the encoder cannot complete (0xF0, or undefined ones).
        return false;
    }

    bool sendSysex(std::span<const std::uint8_t> bytes) override
    {
        if (!m_seq || bytes.empty())
        {
            return false;
        }
        // The event points at the caller's bytes instead of holding them; they need to last only
        // until output() returns.
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // ALSA reads the bytes only; its setter takes them unqualified.
        snd_seq_ev_set_sysex(&event, static_cast<unsigned>(bytes.size()), const_cast<std::uint8_t*>(bytes.data()));
        return output(event);
    }

    void close() override
    {
        // Both pointers are tested and then cleared, so closing twice, or destroying a closed
        // output, does nothing more.
        if (m_encoder)
        {
            snd_midi_event_free(m_encoder);
            m_encoder = nullptr;
        }
        if (m_seq)
        {
            snd_seq_close(m_seq);
            m_seq = nullptr;
        }
    }

private:
    // Our client and port, joined to the mapper port; the handle is kept
    // only when all of it worked.
    MidiOpenResult connect(snd_seq_t* seq)
    {
        snd_seq_set_client_name(seq, "Sorvant");
        // Readable, not writable: events flow from this port to its subscriber.
        const int port = snd_seq_create_simple_port(seq, "MIDI out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                    SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0)
        {
            return OpenResultOf(-port);
        }
        const std::vector<SequencerPort> ports = ListPorts(seq);
        // Our own client id is passed because the port just made is in the list as well.
        const std::optional<SequencerAddress> mapper = ChooseMapperPort(ports, snd_seq_client_id(seq));
        if (!mapper)
        {
            return {MidiOpenStatus::NoDevice, 0};
        }
        const int connected = snd_seq_connect_to(seq, port, mapper->client, mapper->port);
        if (connected < 0)
        {
            return ConnectResultOf(-connected);
        }
        // Made last, so the failures above have no encoder to free.
        const int made = snd_midi_event_new(EncoderBytes, &m_encoder);
        if (made < 0)
        {
            m_encoder = nullptr;
            return OpenResultOf(-made);
        }
        m_seq = seq;
        m_port = port;
        return {};
    }

    bool output(snd_seq_event_t& event)
    {
        // The event is addressed to the port's subscribers, which is how the connection made in
        // connect() carries it to the mapper; direct means that no queue delays it.
        snd_seq_ev_set_source(&event, static_cast<unsigned char>(m_port));
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        return snd_seq_event_output_direct(m_seq, &event) >= 0;
    }

    SequencerOpen m_open;
    snd_seq_t* m_seq = nullptr;
    snd_midi_event_t* m_encoder = nullptr;
    int m_port = 0;
};

} // namespace

std::unique_ptr<MidiOutput> CreateSequencerOutput()
{
    return CreateSequencerOutput(OpenForOutput);
}

// The opener is called on each open() of a closed output, so one that gives an error or another
// handle can take the place of the default.
std::unique_ptr<MidiOutput> CreateSequencerOutput(SequencerOpen open)
{
    return std::make_unique<SequencerOutput>(std::move(open));
}

} // namespace sorv::platform::midi
