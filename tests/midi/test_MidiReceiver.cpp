/*
 * Runs a MIDI receiver through audio blocks and compares what its handlers record with expected
 * event lists. Messages are queued with a sample offset, advance() is called once per sample and
 * hands the due ones to the handlers, and endBlock() closes the block and carries later ones over.
 * The fixture keeps the recorder's clock on the current sample, so an event also shows when it
 * came out. The last two tests build receivers of their own, one to bind handlers twice and one to
 * count allocations.
 */
#include "AllocCounter.h"
#include "MIDIReceiver.h"
#include "RecordingHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using E = MidiEvent;

// A receiver bound to one recorder, with helpers that send messages and run
// blocks while keeping the recorder's clock on the receiver's sample.
class MidiReceiverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rx = std::make_unique<MIDIReceiver>();
        bind(*rx, rec);
    }

    // The receiver is given the recorder's address, so h must stay in place for as long as r is
    // advanced.
    static void bind(MIDIReceiver& r, RecordingHandler& h)
    {
        r.addNoteOnHandler({&h, &RecordingHandler::onNoteOn});
        r.addNoteOffHandler({&h, &RecordingHandler::onNoteOff});
        r.addPitchWheelHandler({&h, &RecordingHandler::onPitchWheel});
        r.addControllerHandler({&h, &RecordingHandler::onControlChange});
    }

    void send(uint8_t status, uint8_t d1, uint8_t d2, int offset = 0)
    {
        IMidiMsg m(offset, status, d1, d2);
        rx->onMessageReceived(&m);
    }

    void samples(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Handlers run inside advance(), so the clock has to be set first. It takes the
            // position before the increment, which makes the first sample of a block 0.
            rec.clock = sampleInBlock++;
            rx->advance();
        }
    }

    // Plays what is left of the block: after samples(10), block(32) advances 22 more. n must not
    // be below the samples already run, or endBlock(n) would be told of a shorter block than was
    // played.
    void block(int n = 32)
    {
        samples(n - sampleInBlock);
        rx->endBlock(n);
        sampleInBlock = 0;
    }

    std::unique_ptr<MIDIReceiver> rx;
    RecordingHandler rec;
    int sampleInBlock = 0;
};

} // namespace

TEST_F(MidiReceiverTest, HeldKeyIsNotRetriggered)
{
    send(0x90, 60, 100);
    // Key 60 is already down here and already up at the second note-off, so both repeats are
    // swallowed and one pair remains.
    send(0x90, 60, 90);
    send(0x80, 60, 64);
    send(0x80, 60, 64);
    block();
    EXPECT_EQ(rec.events, (std::vector<E>{{E::NoteOn, 0, 60, 100, 0, 0.0}, {E::NoteOff, 0, 60, 64, 0, 0.0}}));
    EXPECT_EQ(rx->getKeysHeld(), 0);
}

TEST_F(MidiReceiverTest, VelocityZeroIsNoteOff)
{
    send(0x90, 60, 100);
    send(0x90, 60, 0);
    send(0x90, 61, 0); // key up: nothing
    block();
    EXPECT_EQ(rec.events, (std::vector<E>{{E::NoteOn, 0, 60, 100, 0, 0.0}, {E::NoteOff, 0, 60, 0, 0, 0.0}}));
}

TEST_F(MidiReceiverTest, ChannelsShareKeys)
{
    // Three status bytes with different channel nibbles act on one key: the second note-on finds
    // it held, and the note-off from a third channel releases it.
    send(0x91, 60, 100);
    send(0x92, 60, 100);
    send(0x83, 60, 0);
    block();
    EXPECT_EQ(rec.count(E::NoteOn), 1u);
    EXPECT_EQ(rec.count(E::NoteOff), 1u);
}

TEST_F(MidiReceiverTest, KeyByteOutOfRangeIsIgnored)
{
    IMidiMsg bad(0, 0x90, 60, 100);
    // Set after construction, so that 200 reaches the receiver whatever the constructor does with
    // its arguments. Key numbers end at 127.
    bad.mData1 = 200;
    rx->onMessageReceived(&bad);
    bad.mStatus = 0x80;
    rx->onMessageReceived(&bad);
    send(0x90, 72, 80);
    block();
    EXPECT_EQ(rec.events, (std::vector<E>{{E::NoteOn, 0, 72, 80, 0, 0.0}}));
    EXPECT_EQ(rx->getKeysHeld(), 1);
}

TEST_F(MidiReceiverTest, WheelAndControllerLeaveKeysAlone)
{
    // The wheel value is data2 * 128 + data1, centred on 8192: 0x40 and 0x00 give 8192 and so 0.0,
    // 0x7F twice gives 16383 and so 8191/8192, and two zeros give -1.0.
    send(0xE0, 0x00, 0x40, 0);
    send(0xE0, 0x7F, 0x7F, 1);
    send(0xE0, 0x00, 0x00, 2);
    send(0xB0, 7, 127, 3);
    block();
    EXPECT_EQ(rec.events, (std::vector<E>{{E::PitchWheel, 0, 0, 0, 0, 0.0},
                                          {E::PitchWheel, 1, 1, 0, 0, 8191.0 / 8192.0},
                                          {E::PitchWheel, 2, 2, 0, 0, -1.0},
                                          {E::Controller, 3, 3, 7, 0, 1.0}}));
    EXPECT_EQ(rx->getKeysHeld(), 0);
    for (int k = 0; k < 128; ++k)
        EXPECT_FALSE(rx->isKeyDown(k));
}

TEST_F(MidiReceiverTest, DroppedKindsTakeNoRoom)
{
    // These 1500 messages outnumber the 1024 places in the queue. If they took any room, some of
    // the controllers sent next would be lost.
    for (int i = 0; i < 300; ++i)
        for (uint8_t status : {0xA0, 0xC0, 0xD0, 0xF8, 0x45})
            send(status, 60, 10);
    for (int i = 0; i < 1024; ++i)
        send(0xB0, 1, 2);
    block();
    EXPECT_EQ(rec.events.size(), 1024u);
    EXPECT_EQ(rec.count(E::Controller), 1024u);
}

TEST_F(MidiReceiverTest, OffsetOrderKeepsArrivalAmongEquals)
{
    send(0xB0, 1, 0, 5);
    send(0xB0, 2, 0, 2);
    send(0xB0, 3, 0, 5);
    send(0xB0, 4, 0, 0);
    block();
    EXPECT_EQ(rec.events, (std::vector<E>{{E::Controller, 0, 0, 4, 0, 0.0},
                                          {E::Controller, 2, 2, 2, 0, 0.0},
                                          {E::Controller, 5, 5, 1, 0, 0.0},
                                          {E::Controller, 5, 5, 3, 0, 0.0}}));
}

TEST_F(MidiReceiverTest, LateOffsetCarriesIntoNextBlock)
{
    // Offset 40 lies 8 samples past the end of a 32-sample block, so the note comes out on sample
    // 8 of the next one.
    send(0x90, 60, 100, 40);
    block(32);
    EXPECT_TRUE(rec.events.empty());
    block(32);
    EXPECT_EQ(rec.events, (std::vector<E>{{E::NoteOn, 8, 60, 100, 8, 0.0}}));
}

TEST_F(MidiReceiverTest, MidBlockArrivalPlaysAtStartOfNextBlock)
{
    samples(10);
    // Offset 0 has already gone by at sample 10. The messages wait for sample 0 of the next block
    // and keep their sending order.
    send(0xB0, 1, 0);
    send(0xB0, 2, 0);
    send(0xB0, 3, 0);
    block(32);
    EXPECT_TRUE(rec.events.empty());
    samples(1);
    EXPECT_EQ(rec.events, (std::vector<E>{{E::Controller, 0, 0, 1, 0, 0.0},
                                          {E::Controller, 0, 0, 2, 0, 0.0},
                                          {E::Controller, 0, 0, 3, 0, 0.0}}));
}

TEST_F(MidiReceiverTest, FullQueueDropsAndRecovers)
{
    // The index is split over both data bytes. Message 1023 carries controller 127, while the
    // surplus message 1024 would carry controller 0, so the last recorded number tells which one
    // was dropped.
    for (int i = 0; i < 1025; ++i)
        send(0xB0, static_cast<uint8_t>(i & 0x7F), static_cast<uint8_t>(i >> 7), 0);
    block();
    ASSERT_EQ(rec.events.size(), 1024u);
    // The one dropped is the last sent.
    EXPECT_EQ(rec.events.back().b, 1023 & 0x7F);
    send(0xB0, 99, 0);
    block();
    EXPECT_EQ(rec.events.size(), 1025u);
    EXPECT_EQ(rec.events.back().b, 99);
}

TEST_F(MidiReceiverTest, HandlerSetsHoldEachBindingOnce)
{
    MIDIReceiver r;
    RecordingHandler hs[2];
    // The repeated binding is compared with entries added both before and after another recorder.
    // A second entry would give hs[1] two events for one note.
    bind(r, hs[1]);
    bind(r, hs[0]);
    bind(r, hs[1]); // again: no second entry
    IMidiMsg m(0, 0x90, 64, 1);
    r.onMessageReceived(&m);
    r.advance();
    r.endBlock(1);
    EXPECT_EQ(hs[0].events.size(), 1u);
    EXPECT_EQ(hs[1].events.size(), 1u);
}

TEST(MidiReceiverAllocation, AudioPathAllocatesNothing)
{
    MIDIReceiver r;
    RecordingHandler h;
    // Reserved before counting starts, so that the recorder's growing list is not charged to the
    // receiver.
    h.events.reserve(100000);
    r.addNoteOnHandler({&h, &RecordingHandler::onNoteOn});
    r.addNoteOffHandler({&h, &RecordingHandler::onNoteOff});
    r.addPitchWheelHandler({&h, &RecordingHandler::onPitchWheel});
    r.addControllerHandler({&h, &RecordingHandler::onControlChange});

    AllocCounter::Scope scope;
    for (int b = 0; b < 50; ++b) {
        const uint8_t statuses[] = {0x90, 0x80, 0xB0, 0xE0, 0xA0, 0xC0, 0xD0, 0xF0, 0x10};
        int offset = 0;
        for (uint8_t s : statuses) {
            IMidiMsg m(offset, s, static_cast<uint8_t>(60 + b % 5), 100);
            r.onMessageReceived(&m);
            offset = (offset + 7) % 40;
        }
        for (int i = 0; i < 32; ++i)
            r.advance();
        r.endBlock(32);
    }
    EXPECT_EQ(scope.stop(), 0u);
    // Four of the nine kinds reach a handler, giving 200 events over 50 blocks. This shows that
    // the counted path really delivered something.
    EXPECT_GT(h.events.size(), 100u);
}
