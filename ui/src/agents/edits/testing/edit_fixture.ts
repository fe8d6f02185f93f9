import { normalize_edit_state } from '../../../edit_model/state/edit_state_normalize';
import type { TranscriptWord } from '../../../edit_model/transcript/transcript_words';
import { run_batch } from '../edit_batch';
import type { EditContext, OverlayMediaInfo, WorkingEdit } from '../edit_operation';

export const DURATION_MS = 20_000;

/** "hello um you know this is you know a test you know" at 500 ms a word with 100 ms between. */
export const WORDS: TranscriptWord[] = 'hello um you know this is you know a test you know'
  .split(' ')
  .map((text, index) => ({ text, start: 1000 + index * 600, end: 1500 + index * 600 }));

/** Ids that say the order they were made in: "cut-00000001", "text-00000002" … */
export function counting_ids(): (prefix: string) => string {
  let next = 0;
  return (prefix) => `${prefix}-${String((next += 1)).padStart(8, '0')}`;
}

export function edit_context(fields: Partial<EditContext> = {}): EditContext {
  return {
    durationMs: DURATION_MS,
    hasCameraLayer: false,
    words: WORDS,
    wordTiming: 'word',
    assetIds: new Set(),
    makeId: counting_ids(),
    ...fields,
  };
}

export function working_edit(members: Record<string, unknown> = {}, hasCamera = false, zoomEffects: unknown[] = []): WorkingEdit {
  return { editState: normalize_edit_state({ version: 2, ...members }, DURATION_MS, hasCamera), zoomEffects };
}

/** Runs operations on an edit (an empty one unless given) and answers the batch's result. */
export function run(operations: unknown[], edit: WorkingEdit = working_edit(), context: Partial<EditContext> = {}) {
  return run_batch(edit, operations, edit_context(context));
}

/** The message a batch is refused with. */
export function refusal(operations: unknown[], edit: WorkingEdit = working_edit(), context: Partial<EditContext> = {}): string {
  try {
    run(operations, edit, context);
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  }
  throw new Error('the batch was not refused');
}

export const LIBRARY_MEDIA: ReadonlyMap<string, OverlayMediaInfo> = new Map([
  ['pic1', { name: 'Logo', kind: 'picture', width: 400, height: 400, durationMs: null }],
  ['gif1', { name: 'Party', kind: 'gif', width: 480, height: 270, durationMs: 3000 }],
  ['clip1', { name: 'Demo clip', kind: 'video', width: 1920, height: 1080, durationMs: 40000 }],
  ['song1', { name: 'Song', kind: 'audio', width: null, height: null, durationMs: 60000 }],
] as const);
