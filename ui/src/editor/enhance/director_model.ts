// AI Director's edit plan as the backend answers it, and Magic Polish: which of the local polish
// suggestions a plan takes, and the edit they make together.
import { fields, finite_number, list, read_records, text } from '../../common/record_values';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { type EditTimelineMap, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { apply_polish_suggestions, type PolishSuggestion } from '../../edit_model/transcript/polish_suggestions';
import { smart_focus_zooms } from '../../edit_model/zoom/smart_focus';
import type { EditorDocument } from '../shell/editor_document';
import { apply_template, POLISH_TEMPLATE } from './templates_model';

export const DEFAULT_GOAL = 'Make this concise, polished, and easy to follow';
export const GOAL_LIMIT = 1000;
const SMART_FOCUS_KIND = 'smart_focus';
// Pauses and trims are cuts at given times: a plan takes them one by one, never by their kind.
const TAKEN_BY_ID_ONLY: ReadonlySet<string> = new Set(['silence', 'trim']);

export interface PlanItem {
  readonly id: string;
  readonly kind: string;
  readonly label: string;
  readonly description: string;
  readonly selected: boolean;
}

/** A chapter in the edited video's time. */
export interface PlanChapter {
  readonly startMs: number;
  readonly label: string;
}

export interface DirectorPlan {
  readonly headline: string;
  readonly rationale: string;
  readonly usedAi: boolean;
  readonly items: readonly PlanItem[];
  readonly title: string | null;
  readonly summary: string | null;
  readonly chapters: readonly PlanChapter[];
}

/** The chapters of a plan or of generated metadata; those without a time or a label are left out. */
export function read_chapters(value: unknown): readonly PlanChapter[] {
  return read_records(value, (record) => {
    const startMs = finite_number(record.startMs) ?? finite_number(record.timestampMs);
    const label = (text(record.label) ?? text(record.title) ?? '').trim();
    return startMs === null || label === '' ? null : { startMs: Math.max(0, Math.round(startMs)), label };
  });
}

const given_text = (value: unknown) => {
  const read = text(value)?.trim() ?? '';
  return read === '' ? null : read;
};

/** The plan `generateDirectorPlan` answered, or null when the reply is no plan. */
export function read_plan(reply: unknown): DirectorPlan | null {
  const record = fields(reply);
  if (record === null || !Array.isArray(record.items)) return null;
  const items = read_records(record.items, (item) => {
    const id = text(item.id);
    const kind = text(item.kind);
    return id === null || id === '' || kind === null ? null : { id, kind, label: text(item.label) ?? id, description: text(item.description) ?? '', selected: item.selected !== false };
  });
  return {
    headline: text(record.headline) ?? '',
    rationale: text(record.rationale) ?? '',
    usedAi: record.usedAi === true,
    items,
    title: given_text(record.title),
    summary: given_text(record.summary),
    chapters: read_chapters(list(record.chapters)),
  };
}

/** The title, summary and chapters `generateMetadata` answered. */
export function read_metadata(reply: unknown): Pick<DirectorPlan, 'title' | 'summary' | 'chapters'> {
  const record = fields(reply);
  return { title: given_text(record?.title), summary: given_text(record?.summary), chapters: read_chapters(record?.chapters) };
}

/**
 * The local suggestions Magic Polish carries out, marked selected: with a plan, those whose id is
 * checked in it or, except pauses and trims, whose kind is; without one, the local selection.
 */
export function taken_suggestions(local: readonly PolishSuggestion[], plan: DirectorPlan | null, checked: ReadonlySet<string>): PolishSuggestion[] {
  if (plan === null) return local.filter((suggestion) => suggestion.selected);
  const items = plan.items.filter((item) => checked.has(item.id));
  const ids = new Set(items.map((item) => item.id));
  const kinds = new Set(items.map((item) => item.kind));
  return local.filter((suggestion) => ids.has(suggestion.id) || (!TAKEN_BY_ID_ONLY.has(suggestion.kind) && kinds.has(suggestion.kind))).map((suggestion) => ({ ...suggestion, selected: true }));
}

/** Whether the checked items of a plan ask for Smart Focus. */
export const plan_wants_smart_focus = (plan: DirectorPlan | null, checked: ReadonlySet<string>) => plan?.items.some((item) => item.kind === SMART_FOCUS_KIND && checked.has(item.id)) ?? false;

export const takes = (taken: readonly PolishSuggestion[], kind: PolishSuggestion['kind']) => taken.some((suggestion) => suggestion.kind === kind);

/**
 * The edit after Magic Polish, as one change: sound evened, pauses cut and dead air trimmed, the
 * polished layout, and Smart Focus on the clicks when asked for.
 */
export function polished_document(document: EditorDocument, taken: readonly PolishSuggestion[], durationMs: number, smartFocus: boolean): EditorDocument {
  const edits = taken.filter((suggestion) => suggestion.kind === 'audio' || suggestion.kind === 'silence' || suggestion.kind === 'trim');
  let editState = apply_polish_suggestions(document.editState, edits, durationMs);
  if (takes(taken, 'template')) editState = apply_template(editState, POLISH_TEMPLATE);
  const clicks = editState.interactions.clicks;
  const zoomEffects = smartFocus && clicks.length > 0 ? smart_focus_zooms(clicks, 'moderate', durationMs) : document.zoomEffects;
  return { editState, zoomEffects };
}

/** Silent ranges of the recording in the edited video's time, as the backend takes them; those cut away entirely are left out. */
export function edited_ranges(ranges: readonly TimeRange[], map: EditTimelineMap): TimeRange[] {
  return ranges
    .map((range) => ({ startMs: Math.round(source_to_edited_ms(map, range.startMs)), endMs: Math.round(source_to_edited_ms(map, range.endMs)) }))
    .filter((range) => range.endMs > range.startMs);
}
