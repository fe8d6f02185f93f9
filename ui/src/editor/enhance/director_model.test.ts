import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { polish_suggestions } from '../../edit_model/transcript/polish_suggestions';
import { edited_ranges, plan_wants_smart_focus, polished_document, read_plan, taken_suggestions } from './director_model';

const DURATION = 60_000;
// Dead air at the start, a pause in the middle, a transcript, no captions and no template.
const LOCAL = polish_suggestions(DURATION, [{ startMs: 200, endMs: 1000 }, { startMs: 20_000, endMs: 22_000 }], [{ text: 'So um this is the demo' }], false, false);
const plan = (items: { id: string; kind: string; selected?: boolean }[]) => read_plan({ headline: 'Tighter', rationale: 'Less waiting', usedAi: true, items })!;
const ids = (taken: { id: string }[]) => taken.map((one) => one.id);

describe('Magic Polish', () => {
  it.each<[string, ReturnType<typeof plan> | null, string[], string[]]>([
    ['without a plan, the local selection', null, [], ['trim-0', 'silence-1', 'audio-normalize', 'captions-create', 'template-apply']],
    ['a plan item by id', plan([{ id: 'silence-1', kind: 'silence' }]), ['silence-1'], ['silence-1']],
    ['a kind the plan names under its own id', plan([{ id: 'ai-7', kind: 'title' }]), ['ai-7'], ['title-generate']],
    ['never pauses or trims by kind', plan([{ id: 'ai-1', kind: 'trim' }, { id: 'ai-2', kind: 'silence' }]), ['ai-1', 'ai-2'], []],
    ['only what is checked', plan([{ id: 'audio-normalize', kind: 'audio' }, { id: 'ai-3', kind: 'chapters' }]), ['ai-3'], ['chapters-generate']],
  ])('takes %s', (_, chosen, checked, expected) => {
    const taken = taken_suggestions(LOCAL, chosen, new Set(checked));
    expect(ids(taken)).toEqual(expected);
    expect(taken.every((one) => one.selected)).toBe(true);
  });

  it('makes one edit: dead air at the start trimmed to its end, the pause cut, the sound evened, the layout and Smart Focus', () => {
    const editState = normalize_edit_state({ audio: { muted: true, gain: 0.4 }, interactions: { clicks: [{ id: 'c1', startMs: 5000, endMs: 5200, x: 0.4, y: 0.6 }] } }, DURATION, false);
    const taken = taken_suggestions(LOCAL, null, new Set());
    const polished = polished_document({ editState, zoomEffects: [] }, taken, DURATION, true);
    expect(polished.editState.trim).toEqual({ startMs: 1000, endMs: DURATION });
    expect(polished.editState.cuts).toEqual([{ id: 'polish-silence-1', startMs: 20_000, endMs: 22_000 }]);
    expect(polished.editState.audio).toMatchObject({ muted: false, gain: 1 });
    expect(polished.editState.frameStyle).toMatchObject({ radius: 18, background: { kind: 'color', color: '#eef1f7' } });
    expect(polished.zoomEffects).toEqual([expect.objectContaining({ id: 'smart-focus-c1', scale: 1.85 })]);
    expect(polished_document({ editState, zoomEffects: [] }, taken, DURATION, false).zoomEffects).toEqual([]);
  });

  it('reads a plan, its Smart Focus item and its chapters, and sends pauses in edited time', () => {
    const read = read_plan({ items: [{ id: 'zoom', kind: 'smart_focus', selected: false }, { kind: 'audio' }], chapters: [{ startMs: 1200.4, title: 'Intro' }, { title: 'No time' }], title: '  ' })!;
    expect(read.items.map((item) => [item.id, item.selected])).toEqual([['zoom', false]]);
    expect([read.title, read.chapters]).toEqual([null, [{ startMs: 1200, label: 'Intro' }]]);
    expect([plan_wants_smart_focus(read, new Set()), plan_wants_smart_focus(read, new Set(['zoom']))]).toEqual([false, true]);
    expect(read_plan('no plan')).toBeNull();
    const map = edit_timeline_map(DURATION, [{ id: 'x', startMs: 10_000, endMs: 15_000 }], { startMs: 2000, endMs: DURATION });
    expect(edited_ranges([{ startMs: 0, endMs: 3000 }, { startMs: 11_000, endMs: 14_000 }, { startMs: 20_000, endMs: 22_000 }], map)).toEqual([{ startMs: 0, endMs: 1000 }, { startMs: 13_000, endMs: 15_000 }]);
  });
});
