import { describe, expect, it } from 'vitest';
import { burned_in_caption_overlays } from './burned_in_captions';
import { normalize_caption_cues } from '../../../edit_model/captions/caption_cues';
import { caption_srt_text, caption_webvtt_text, parse_caption_file } from './caption_files';
import { cues_from_transcript, estimated_words, read_transcript_words } from '../../../edit_model/captions/transcript_cues';

describe('caption cues', () => {
  it('drops repeated, empty and short cues, clamps to the recording and sorts', () => {
    const cues = normalize_caption_cues(
      [
        { id: ' b ', text: '  two\n words ', startMs: 5000, endMs: 99_000 },
        { id: 'a', text: 'first', startMs: 1000, endMs: 2000 },
        { id: 'a', text: 'again', startMs: 0, endMs: 900 },
        { id: 'short', text: 'x', startMs: 100, endMs: 140 },
        { id: 'backwards', text: 'x', startMs: 3000, endMs: 2000 },
        { id: '', text: 'no id', startMs: 0, endMs: 900 },
        { id: 'blank', text: '   ', startMs: 0, endMs: 900 },
        'not a cue',
      ],
      10_000,
    );
    expect(cues.map((cue) => [cue.id, cue.text, cue.startMs, cue.endMs])).toEqual([
      ['a', 'first', 1000, 2000],
      ['b', 'two words', 5000, 10_000],
    ]);
  });

  it('spreads words over a cue without timings and keeps the timings it has', () => {
    const [spread] = normalize_caption_cues([{ id: 'c', text: 'a b c', startMs: 0, endMs: 900 }], 10_000);
    expect(spread!.words).toEqual([
      { text: 'a', startMs: 0, endMs: 300 },
      { text: 'b', startMs: 300, endMs: 600 },
      { text: 'c', startMs: 600, endMs: 900 },
    ]);
    const [timed] = normalize_caption_cues([{ id: 'c', text: 'hi there', startMs: 100, endMs: 900, words: [{ text: ' hi ', startMs: 0, endMs: 400 }, { text: 'there', startMs: 500 }, { text: '', startMs: 600, endMs: 700 }] }], 10_000);
    expect(timed!.words).toEqual([{ text: 'hi', startMs: 100, endMs: 400 }]);
  });
});

describe('caption files', () => {
  const cue = { id: 'caption-1', text: 'Hello', startMs: 3_723_004.4, endMs: 3_725_000 };

  it('writes SubRip and WebVTT timing lines', () => {
    expect(caption_srt_text([cue, { ...cue, id: 'x', text: 'Again' }])).toBe('1\n01:02:03,004 --> 01:02:05,000\nHello\n\n2\n01:02:03,004 --> 01:02:05,000\nAgain\n');
    expect(caption_webvtt_text([cue])).toBe('WEBVTT\n\ncaption-1\n01:02:03.004 --> 01:02:05.000\nHello\n');
  });

  it('reads SubRip and WebVTT back, tags removed, unreadable blocks skipped', () => {
    const vtt = '\uFEFFWEBVTT\r\n\r\n1\r\n00:01.000 --> 00:02.500 align:start\r\nA <b>bold</b> word\r\n\r\nnote without timing\r\n\r\n1:02.5 --> 1:03.000\r\nskipped\r\n\r\n00:00:03,000 --> 00:00:04,000\r\n<i></i>\r\n\r\n00:00:05.000 --> 00:00:06.000\nlast\n';
    expect(parse_caption_file(vtt, 60_000).map((entry) => [entry.id, entry.text, entry.startMs, entry.endMs])).toEqual([
      ['caption-1', 'A bold word', 1000, 2500],
      ['caption-5', 'last', 5000, 6000],
    ]);
    const srt = caption_srt_text([{ ...cue, startMs: 1000, endMs: 2000 }]);
    expect(parse_caption_file(srt, 60_000)).toMatchObject([{ id: 'caption-1', text: 'Hello', startMs: 1000, endMs: 2000 }]);
  });
});

describe('captions from a transcript', () => {
  const segments = [
    { start: 0, end: 1000, text: 'one two' },
    { start: 1000, end: 2000, text: 'three' },
  ];

  it('gives each segment a cue and each word to the last segment begun before it', () => {
    const cues = cues_from_transcript(segments, 10_000, [
      { text: 'early', startMs: -50, endMs: 100 },
      { text: 'one', startMs: 100, endMs: 400 },
      { text: 'three', startMs: 1200, endMs: 1800 },
    ]);
    expect(cues.map((entry) => [entry.id, entry.words.map((word) => word.text)])).toEqual([
      ['caption-1', ['early', 'one']],
      ['caption-2', ['three']],
    ]);
  });

  it('estimates words and reads timed ones in order without overlaps', () => {
    expect(estimated_words([{ start: 0, end: 1000, text: 'a  b c' }])).toEqual([
      { text: 'a', startMs: 0, endMs: 333 },
      { text: 'b', startMs: 333, endMs: 667 },
      { text: 'c', startMs: 667, endMs: 1000 },
    ]);
    const words = read_transcript_words(
      [{ word: ' late ', start: 2, end: 2.5 }, { text: 'early', start: 0.5, end: 2.2 }, { word: 'gone', start: 'x', end: 1 }, { word: '', start: 0, end: 1 }, { word: 'past', start: 9, end: 12 }],
      5000,
    );
    expect(words).toEqual([
      { text: 'early', startMs: 500, endMs: 2000 },
      { text: 'late', startMs: 2000, endMs: 2500 },
      { text: 'past', startMs: 5000, endMs: 5000 },
    ]);
  });
});

describe('burned-in captions', () => {
  const cues = [{ id: 'c1', text: 'one two three four five six seven eight nine', startMs: 0, endMs: 3000 }];

  it.each([
    [{ burnIn: false }, 0],
    [{}, 0],
    [{ burnIn: 'yes' }, 0],
    [{ burnIn: true }, 1],
    [{ burnIn: true, animated: true, lines: 1, wordsPerLine: 4 }, 3],
  ])('the style %j burns %i overlays', (style, count) => {
    expect(burned_in_caption_overlays({ cues, style }, 10_000)).toHaveLength(count);
  });

  it('places a still caption on its row in the style colours, sized by its scale', () => {
    const [overlay] = burned_in_caption_overlays({ cues, style: { burnIn: true, position: 'top', fontScale: 3, textColor: '#FEF08A', backgroundColor: 'red' } }, 10_000);
    expect(overlay).toMatchObject({ id: 'caption-c1', text: cues[0]!.text, x: 0.5, y: 0.14, fontSize: 84, color: '#fef08a', background: '#0f172acc', startMs: 0, endMs: 3000 });
  });
});
