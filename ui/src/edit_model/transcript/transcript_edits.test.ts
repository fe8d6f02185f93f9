import { describe, expect, it } from 'vitest';
import { envelope_from_channels, snap_to_quiet } from '../audio/audio_envelope';
import { apply_polish_suggestions, polish_suggestions, silent_ranges_from_channels } from './polish_suggestions';
import { camera_presence, silence_levels, silent_ranges_from_levels, silent_ranges_from_speech, speech_ranges } from './speech_ranges';
import { filler_suggestions, is_filler_word, pause_suggestions, silence_pause_suggestions } from './transcript_suggestions';
import { delete_words, merge_cuts, restore_words, word_at, word_statuses, type TranscriptWord } from './transcript_words';
import { normalize_edit_state } from '../state/edit_state_normalize';

const word = (start: number, end: number, text = 'word'): TranscriptWord => ({ start, end, text });
const context = { durationMs: 10000 };

/** An envelope of 16 kHz audio that is loud except in the given quiet stretches (ms). */
function envelope(durationMs: number, quiet: readonly [number, number][]) {
  const samples = new Float32Array((durationMs / 1000) * 16000);
  for (let i = 0; i < samples.length; i += 1) {
    const t = (i / 16000) * 1000;
    samples[i] = quiet.some(([a, b]) => t >= a && t < b) ? 0.001 : 0.3 * Math.sin(i / 3);
  }
  return envelope_from_channels([samples], 16000);
}

describe('word statuses and cuts', () => {
  it('tells kept, cut and trimmed words, and finds the word at a time', () => {
    const words = [word(0, 100), word(200, 300), word(400, 500), word(600, 600)];
    expect(word_statuses(words, [{ id: 'c', startMs: 190, endMs: 260 }], { startMs: 0, endMs: 560 })).toEqual(['kept', 'cut', 'kept', 'trimmed']);
    expect([word_at(words, -1), word_at(words, 250), word_at(words, 9999)]).toEqual([-1, 1, 3]);
    expect(merge_cuts([{ id: 'b', startMs: 5, endMs: 9 }, { id: 'a', startMs: 0, endMs: 5 }, { id: 'x', startMs: 3, endMs: 3 }])).toEqual([{ id: 'a', startMs: 0, endMs: 9 }]);
  });

  it('collapses the bounds of a word between near neighbours to the gaps, then widens to 100 ms', () => {
    const words = [word(900, 970), word(1000, 1050), word(1080, 1200)];
    expect(delete_words([], words, 1, 1, context, 'new')).toEqual([{ id: 'new', startMs: 985, endMs: 1085 }]);
  });

  it('joins a deletion to the cut of the word beside it', () => {
    const words = [word(0, 400), word(1000, 1400), word(2000, 2400), word(3000, 3400)];
    const once = delete_words([], words, 1, 1, context, 'a');
    const twice = delete_words(once, words, 2, 2, context, 'b');
    expect(twice).toEqual([{ id: 'a', startMs: 960, endMs: 2440 }]);
  });

  it('splits a cut when a word in its middle comes back, the later part with a new id', () => {
    const words = [word(0, 400), word(1000, 1400), word(2000, 2400), word(3000, 3400), word(4000, 4400)];
    const cut = delete_words([], words, 1, 3, context, 'a');
    expect(restore_words(cut, words, 2, 2, context, () => 'b')).toEqual([
      { id: 'a', startMs: 960, endMs: 1960 },
      { id: 'b', startMs: 2440, endMs: 3440 },
    ]);
    expect(restore_words(cut, words, 1, 3, context, () => 'b')).toEqual([]);
  });

  it('refuses to edit without words and limits word indexes to the list', () => {
    expect(() => delete_words([], [], 0, 0, context, 'a')).toThrow('There are no transcript words to edit');
    expect(delete_words([], [word(1000, 1500)], -5, 99, context, 'a')).toEqual([{ id: 'a', startMs: 960, endMs: 1540 }]);
  });

  it('moves a boundary into the quietest moment near it', () => {
    const env = envelope(3000, [[1100, 1160]]);
    expect(snap_to_quiet(env, 1050, 0, 3000, 120)).toBeGreaterThanOrEqual(1100);
    expect(snap_to_quiet(env, 1050, 0, 3000, 120)).toBeLessThan(1160);
    expect(snap_to_quiet(env, 1050, 0, 1080, 120)).toBe(1050);
    expect(snap_to_quiet(null, 1050.6, 0, 3000, 120)).toBe(1051);
  });
});

describe('suggestions', () => {
  it('groups kept filler words and skips cut ones', () => {
    const words = [word(0, 300, 'So'), word(400, 600, 'Umm,'), word(650, 800, 'uh'), word(900, 1200, 'right'), word(1300, 1500, 'erm')];
    const kept = word_statuses(words, [], { startMs: 0, endMs: 10000 });
    const suggestions = filler_suggestions(words, kept, context);
    expect(suggestions.map((s) => [s.id, s.label, s.wordRange])).toEqual([
      ['filler-400', 'Umm, uh', [0 + 1, 2]],
      ['filler-1300', 'erm', [4, 4]],
    ]);
    const cut = word_statuses(words, [{ id: 'c', startMs: 1250, endMs: 1600 }], { startMs: 0, endMs: 10000 });
    expect(filler_suggestions(words, cut, context).map((s) => s.id)).toEqual(['filler-400']);
    expect(['uhhm', 'hmmm', 'eerrm', "'um'", 'umbrella', 'her'].map(is_filler_word)).toEqual([true, true, true, true, false, false]);
  });

  it('shortens a 1400 ms pause to about 300 ms of silence, half on each side', () => {
    const words = [word(0, 1000), word(2400, 3000)];
    const statuses = word_statuses(words, [], { startMs: 0, endMs: 3000 });
    const [pause] = pause_suggestions(words, statuses, [], { durationMs: 3000 });
    expect(pause).toEqual({ id: 'pause-1000', kind: 'pause', label: '1.4s pause', startMs: 1150, endMs: 2250 });
    expect(pause_suggestions(words, statuses, [{ id: 'c', startMs: 1000, endMs: 1800 }], { durationMs: 3000 })).toEqual([]);
  });

  it('finds long silences in the audio, leading ones cut from the trim start', () => {
    const env = envelope(6000, [[0, 1500], [3000, 4300]]);
    const suggestions = silence_pause_suggestions(env, [], { durationMs: 6000 });
    expect(suggestions.map((s) => [s.id, s.startMs, s.endMs])).toEqual([
      ['pause-0', 0, 1350],
      ['pause-3000', 3150, 4150],
    ]);
  });

  it('offers dead air, pauses, fillers and the fixed polish steps', () => {
    const ranges = [{ startMs: 1000, endMs: 1800 }, { startMs: 5000, endMs: 5800 }, { startMs: 20000, endMs: 20650 }, { startMs: 59000, endMs: 61000 }];
    const suggestions = polish_suggestions(60000, ranges, [{ text: 'So, um, we start' }, { text: 'Clean words' }], false, true);
    expect(suggestions.map((s) => [s.id, s.label, s.selected])).toEqual([
      ['trim-0', 'Trim dead air', true],
      ['silence-1', 'Shorten a silent pause', true],
      ['trim-3', 'Trim dead air', true],
      ['filler-0', 'Review a filler phrase', false],
      ['audio-normalize', 'Balance voice loudness', true],
      ['captions-create', 'Create kinetic captions', true],
      ['title-generate', 'Suggest a clearer title', false],
      ['chapters-generate', 'Generate chapters', false],
    ]);
    expect(suggestions[1]?.description).toBe('0.8 seconds at 0:05');
    expect(polish_suggestions(10000, [], [], true, false).map((s) => s.id)).toEqual(['audio-normalize', 'template-apply']);
  });

  it('applies the selected polish steps to the edit', () => {
    const state = normalize_edit_state({ trim: { startMs: 0, endMs: 1200 }, audio: { muted: true, gain: 0.2 }, camera: {} }, 60000, true);
    const applied = apply_polish_suggestions(state, polish_suggestions(60000, [{ startMs: 0, endMs: 1400 }, { startMs: 5000, endMs: 6000 }], [], true, false), 60000);
    expect(applied.trim).toEqual({ startMs: 1100, endMs: 1200 });
    expect(applied.cuts).toEqual([{ id: 'polish-silence-1', startMs: 5000, endMs: 6000 }]);
    expect(applied.audio).toMatchObject({ muted: false, gain: 1 });
    expect([applied.screen.cornerRadius, applied.camera?.x, applied.camera?.y]).toEqual([18, 0.83, 0.81]);
  });
});

describe('silence of the recording', () => {
  it('detects silent stretches in decoded audio, a run open at the end included', () => {
    const rate = 8000;
    const samples = Float32Array.from({ length: rate * 3 }, (_, i) => (i >= rate && i < rate * 2 ? 0 : i >= rate * 2.5 ? 0 : 0.5));
    expect(silent_ranges_from_channels([samples], rate)).toEqual([{ startMs: 1000, endMs: 2000 }]);
    expect(silent_ranges_from_channels([samples], rate, { minSilenceMs: 300 })).toEqual([{ startMs: 1000, endMs: 2000 }, { startMs: 2500, endMs: 3000 }]);
  });

  it('hides the camera in long silences, keeping speech edges, and fades it', () => {
    const levels = [-20, -20, ...Array(40).fill(-60), -20, -20];
    const settings = { durationMs: 3000, thresholdDb: -45, minSilenceMs: 1500, paddingMs: 300 };
    const ranges = silent_ranges_from_levels(levels, 50, settings);
    // 100–2100 silent, with 300 ms of padding kept on each side; the audio ends at 2200, so the rest counts as silent.
    expect(ranges).toEqual([{ startMs: 400, endMs: 1800 }]);
    expect(silent_ranges_from_levels([-20], 50, settings)).toEqual([{ startMs: 350, endMs: 3000 }]);
    expect(silent_ranges_from_speech([{ startMs: 2500, endMs: 3000 }], settings)).toEqual([{ startMs: 0, endMs: 2200 }]);
    expect(camera_presence(ranges, 200)).toBe(1);
    expect(camera_presence(ranges, 575)).toBeCloseTo(0.5, 9);
    expect(camera_presence(ranges, 1000)).toBe(0);
    expect(camera_presence([{ startMs: 0, endMs: 1000 }], 10)).toBe(0);
    expect(silence_levels([new Float32Array(800), new Float32Array(800).fill(0.5)], 8000, 20)).toEqual([20 * Math.log10(0.25), 20 * Math.log10(0.25)]);
    expect(silence_levels([new Float32Array(400)], 8000)).toEqual([-Infinity]);
  });

  it('finds speech for ducking from words or levels', () => {
    expect(speech_ranges({ kind: 'words', words: [{ start: 1000, end: 1100 }, { start: 1300, end: 1400 }, { start: 3000, end: 3050 }] }, 3100)).toEqual([
      { startMs: 880, endMs: 1520 },
      { startMs: 2880, endMs: 3100 },
    ]);
    const levels = [...Array(20).fill(-70), -20, -20, -20, -20, ...Array(20).fill(-70), -20];
    expect(speech_ranges({ kind: 'levels', levels, windowMs: 50 }, 10000)).toEqual([{ startMs: 880, endMs: 1320 }]);
  });
});
