import { describe, expect, it } from 'vitest';
import { place_voiceover_clips, script_lines, speed_text, transcript_lines, voice_speed, voiceoverLines, type TranscriptSegment } from './voiceover_lines';

const texts = (script: string) => {
  const result = script_lines(script);
  if (!result.ok) throw new Error(result.message);
  return result.lines.map((line) => line.text);
};

describe('script lines', () => {
  it.each([
    ['an abbreviation ends no sentence', 'Dr. Smith is here. She waits.', ['Dr. Smith is here.', 'She waits.']],
    ['a lower-case word after a full stop goes on', 'It costs 5 p. and more. Done', ['It costs 5 p. and more.', 'Done']],
    ['an ellipsis before a lower-case word goes on', 'Wait… then go! Now?', ['Wait… then go!', 'Now?']],
    ['closing quotes stay with their sentence', 'He said "stop." Then left.', ['He said "stop."', 'Then left.']],
    ['dotted abbreviations', 'Bring tools, e.g. a saw. Ok.', ['Bring tools, e.g. a saw.', 'Ok.']],
    ['a line break always ends a piece', 'First line\r\nSecond\rThird', ['First line', 'Second', 'Third']],
    ['wide marks end without a space', '你好。再见！', ['你好。', '再见！']],
    ['pieces without letters or digits are dropped', 'Hello.\n...\n — \nBye', ['Hello.', 'Bye']],
    ['control and invisible characters become spaces', 'Tab\there\u200band\u00a0\u00a0there', ['Tab here and there']],
    ['a number with a decimal point', 'Version 2.5 is out.', ['Version 2.5 is out.']],
  ])('%s', (_case, script, lines) => {
    expect(texts(script)).toEqual(lines);
  });

  it('cuts a long sentence after a clause mark, else at the last space, else at 300', () => {
    const clause = `${'word '.repeat(20)}then, ${'x'.repeat(250)} end`;
    const [first] = texts(clause);
    expect(first).toBe(`${'word '.repeat(20)}then,`);
    const spaced = `${'abcdefghi '.repeat(32)}`.trim();
    const cut = texts(spaced);
    expect(cut[0]).toBe('abcdefghi '.repeat(30).trim());
    expect(cut[0]!.length).toBeLessThanOrEqual(300);
    expect(cut.join(' ')).toBe(spaced);
    expect(texts('y'.repeat(650)).map((line) => line.length)).toEqual([300, 300, 50]);
  });

  it.each([
    ['no script', 42, 'Type or paste a script.'],
    ['a script over the limit before cleaning', `${' '.repeat(11_990)}Hello there.`, 'A script can be up to 12,000 characters. Split it into parts.'],
    ['nothing to read', ' ... \n ', 'There is nothing to read. Type or paste a script first.'],
    ['more than 100 lines', 'Go.\n'.repeat(101), 'A voiceover can have up to 100 lines (this one has 101). Split it into parts.'],
  ])('refuses %s', (_case, script, message) => {
    expect(script_lines(script)).toEqual({ ok: false, message });
  });
});

describe('transcript lines', () => {
  const segments = [
    { start: 0, end: 1000, text: 'Hello there.' },
    { start: 1000, end: 3000, text: 'This is\na test. And' },
    { start: 3000, end: 4000, text: 'more.' },
  ];

  it('times each line by the characters it starts and ends on', () => {
    expect(transcript_lines(segments)).toEqual({
      ok: true,
      lines: [
        { text: 'Hello there.', sourceStartMs: 0, sourceEndMs: 917 },
        { text: 'This is a test.', sourceStartMs: 1000, sourceEndMs: 2474 },
        { text: 'And more.', sourceStartMs: 2684, sourceEndMs: 3800 },
      ],
    });
  });

  it('reads whole segments that overlap the range', () => {
    const result = transcript_lines(segments, { startMs: 3500, endMs: 5000 });
    expect(result).toEqual({ ok: true, lines: [{ text: 'more.', sourceStartMs: 3000, sourceEndMs: 3800 }] });
  });

  it.each([
    ['no segments', [], undefined, 'This video has no transcript yet. Transcribe it first, or type a script.'],
    ['too many segments', Array.from({ length: 5001 }, (_, i) => ({ start: i, end: i + 1, text: 'a' })), undefined, 'This transcript is too long to read in one go. Choose a part of it (startMs and endMs).'],
    ['an empty range', segments, { startMs: 5000, endMs: 5000 }, 'The transcript range must end after it starts.'],
    ['a range without words', segments, { startMs: 9000, endMs: 9500 }, 'There are no words in that part of the transcript.'],
  ])('refuses %s', (_case, given, range, message) => {
    expect(transcript_lines(given, range)).toEqual({ ok: false, message });
  });
});

describe('the voiceover panel\'s lines', () => {
  it('reads the script or the transcript by the chosen source, with each refusal as its error', () => {
    const segments = [{ start: 0, end: 1000, text: 'From the transcript.' }];
    expect(voiceoverLines('script', 'Typed. Lines.', segments)).toEqual({ lines: [{ text: 'Typed.' }, { text: 'Lines.' }], error: null });
    expect(voiceoverLines('transcript', 'Typed.', segments)).toEqual({ lines: [{ text: 'From the transcript.', sourceStartMs: 0, sourceEndMs: 950 }], error: null });
    expect(voiceoverLines('script', '   ', segments)).toEqual({ lines: [], error: 'There is nothing to read. Type or paste a script first.' });
    expect(voiceoverLines('transcript', '', [{ start: 0, end: 1, text: null }] as unknown as TranscriptSegment[])).toEqual({ lines: [], error: "Couldn't read that." });
  });
});

describe('speed and clip placement', () => {
  it('steps speeds by 0.05 within the voice range, and 1 without one', () => {
    expect([voice_speed(1.12, { min: 0.75, max: 1.5 }), voice_speed(2, { min: 0.75, max: 1.5 }), voice_speed(1.3, null), voice_speed(Number.NaN, { min: 0.75, max: 1.5 })]).toEqual([1.1, 1.5, 1, 1]);
    expect([speed_text(1.25), speed_text(1)]).toEqual(['1.25×', '1×']);
  });

  const asset = (id: string) => ({ _id: id });

  it('places clips by source time, never overlapping, cut at the video end', () => {
    const lines = [
      { asset: asset('a1'), durationMs: 2000, sourceStartMs: 0 },
      { asset: asset('a2'), durationMs: 1500, sourceStartMs: 1000 },
      { asset: null, durationMs: 500, sourceStartMs: 3000 },
      { asset: asset('a/3'), durationMs: 2000 },
      { asset: asset('a4'), durationMs: 1000, sourceStartMs: 9000 },
    ];
    expect(place_voiceover_clips(lines, { videoDurationMs: 7000 })).toEqual([
      { id: 'voiceover-a1', kind: 'audio', startMs: 0, endMs: 2000, mediaId: 'a1' },
      { id: 'voiceover-a2', kind: 'audio', startMs: 2250, endMs: 3750, mediaId: 'a2' },
      { id: 'voiceover-a3', kind: 'audio', startMs: 4000, endMs: 6000, mediaId: 'a/3' },
    ]);
  });

  it('places clips one after another from the start in sequence', () => {
    const lines = [
      { asset: asset('a1'), durationMs: 999.6, sourceStartMs: 5000 },
      { asset: asset('a2'), durationMs: 1000, sourceStartMs: 0 },
    ];
    expect(place_voiceover_clips(lines, { sequential: true, startMs: 100, gapMs: 0, videoDurationMs: 1500 }).map((clip) => [clip.startMs, clip.endMs])).toEqual([
      [100, 1100],
      [1100, 1500],
    ]);
  });
});
