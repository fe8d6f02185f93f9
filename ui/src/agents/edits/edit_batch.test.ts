import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { seeded_random } from '../../edit_model/state/testing/random_states';
import { to_track_form } from '../../edit_model/tracks/track_form';
import { OPERATION_NAMES } from './edit_batch';
import { DURATION_MS, refusal, run, working_edit } from './testing/edit_fixture';

describe('edit batches', () => {
  it.each([
    ['an empty list', [], 'operations must be a non-empty list'],
    ['not a list', 'cut_range', 'operations must be a non-empty list'],
    ['51 operations', Array.from({ length: 51 }, () => ({ type: 'set_audio' })), 'At most 50 operations per call'],
    ['an entry that is not an object', [{ type: 'set_audio' }, 7], 'operations[1] must be an object'],
    ['an unknown type', [{ type: 'explode' }], `operations[0].type must be one of: ${OPERATION_NAMES.join(', ')}`],
  ])('refuses %s before any operation runs', (_case, operations, message) => {
    expect(refusal(operations as unknown[])).toBe(message);
  });

  it('prefixes a refusal in a batch of several with the operation, and passes a single one on unchanged', () => {
    expect(refusal([{ type: 'upsert_zoom', startMs: 0, endMs: 1000 }, { type: 'remove_zoom', id: 'z' }])).toBe('operations[1] (remove_zoom): No zoom with id "z"');
    expect(refusal([{ type: 'remove_zoom', id: 'z' }])).toBe('No zoom with id "z"');
  });

  it('runs each operation on the result of the one before and names what each made', () => {
    const { edit, results } = run([
      { type: 'cut_range', startMs: 1000, endMs: 2000 },
      { type: 'cut_range', startMs: 2000, endMs: 3000 },
      { type: 'upsert_text', id: 'hello', startMs: 0, endMs: 1500, text: 'Welcome' },
    ]);
    expect(results).toEqual([
      { type: 'cut_range', summary: 'Cut 1.00s–2.00s', id: 'cut-00000001' },
      { type: 'cut_range', summary: 'Cut 2.00s–3.00s', id: 'cut-00000001' },
      { type: 'upsert_text', summary: 'Added text "Welcome" 0.00s–1.50s', id: 'hello' },
    ]);
    expect(edit.editState.cuts).toEqual([{ id: 'cut-00000001', startMs: 1000, endMs: 3000 }]);
  });

  it.each([
    ['NaN', Number.NaN, 'startMs must be a number'],
    ['infinity', Number.POSITIVE_INFINITY, 'startMs must be a number'],
    ['a number as text', '1000', 'startMs must be a number'],
    ['a negative time', -5, 'startMs must be at least 0'],
  ])('refuses a start of %s', (_case, startMs, message) => {
    expect(refusal([{ type: 'cut_range', startMs, endMs: 3000 }])).toBe(message);
  });

  it('refuses counts past what the edit keeps rather than dropping items', () => {
    const cuts = Array.from({ length: 100 }, (_, index) => ({ id: `c${index}`, startMs: index * 190, endMs: index * 190 + 120 }));
    expect(refusal([{ type: 'cut_range', startMs: 19500, endMs: 19900 }], working_edit({ cuts }))).toBe('A video can have up to 100 cuts. Remove some and try again.');
  });

  it('over seeded random batches: every result normalises, a net nothing is no change, and the stored form reads back', () => {
    const random = seeded_random(55);
    const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)] as T;
    const time = () => Math.round(random() * DURATION_MS);
    // Mostly valid ranges, now and then one past the end or too short.
    const range = () => {
      const startMs = Math.round(random() * (DURATION_MS - 500));
      return { startMs, endMs: startMs + Math.round(random() * random() * 6000) };
    };
    const makers = [
      () => ({ type: 'cut_range', ...range() }),
      () => ({ type: 'upsert_text', ...range(), text: pick(['Hi', '🔥', 'x'.repeat(600)]), x: random() }),
      () => ({ type: 'upsert_zoom', ...range(), scale: 1 + random() * 3 }),
      () => ({ type: 'timeline_add_text', ...range(), text: 'Layer', trackId: pick([undefined, 'text', 'keys', 'nope']) }),
      () => ({ type: 'timeline_add_track', name: pick(['A', undefined]), trackId: pick(['a b!', undefined]) }),
      () => ({ type: 'timeline_add_sticker', sticker: pick(['new', 'arrow']), ...range() }),
      () => ({ type: 'timeline_add_audio', source: pick(['sfx:pop', 'sfx:riser', 'sfx:nope']), startMs: time() }),
      () => ({ type: 'delete_transcript_words', fromIndex: Math.floor(random() * 12), toIndex: Math.floor(random() * 12) }),
      () => ({ type: 'set_output_aspect', aspect: pick(['9:16', 'source', '3:2']) }),
      () => ({ type: 'timeline_apply_preset', kind: 'transition', preset: pick(['fade', 'none', 'zoom']) }),
    ];
    let saved = 0;
    for (let round = 0; round < 200; round += 1) {
      const operations = Array.from({ length: 1 + Math.floor(random() * 6) }, () => pick(makers)());
      let result: ReturnType<typeof run>;
      try {
        result = run(operations);
      } catch (error) {
        expect((error as Error).name, JSON.stringify(operations)).toBe('McpEditError');
        continue;
      }
      saved += 1;
      const state = result.edit.editState;
      expect(normalize_edit_state(state, DURATION_MS, false)).toEqual(state);
      const stored = JSON.parse(JSON.stringify(to_track_form(state))) as unknown;
      expect(normalize_edit_state(stored, DURATION_MS, false)).toEqual(state);
    }
    expect(saved).toBeGreaterThan(40);
    const unchanged = working_edit();
    const netNothing = run([{ type: 'cut_range', id: 'c', startMs: 1000, endMs: 2000 }, { type: 'remove_cut', id: 'c' }], unchanged);
    expect(to_track_form(netNothing.edit.editState)).toEqual(to_track_form(unchanged.editState));
  });
});
