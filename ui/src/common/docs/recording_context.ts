// The backend's account of a recording or guide that an article is written from: its moments
// (actions with their labels, screens, narration and frames), read defensively, and the view of it
// that agents get.
import { finite_number, is_record, read_records, text as text_of, type Fields } from '../record_values';
import { TARGET_ROLES, type TargetRole } from '../guide/guide_records';
import { LABEL_ORIGINS, type LabelOrigin, type PendingSource } from './article_types';
import { is_moment_id, is_source_id } from './article_ids';
import { read_pending_source } from './read_article_image';
import { ARTICLE_FORMAT, ARTICLE_STYLE } from './writing_guide';

export interface MomentLabel {
  readonly text: string;
  readonly role: TargetRole | null;
  readonly origin: LabelOrigin;
}

export interface Moment {
  readonly momentId: string;
  readonly timeMs: number;
  readonly kind: string;
  readonly action: { readonly type: string; readonly value: string | null; readonly valueHidden: boolean } | null;
  readonly label: MomentLabel | null;
  readonly windowTitle: string | null;
  readonly app: string | null;
  readonly suggestedText: string;
  readonly spoken: string;
  readonly frame: PendingSource | null;
}

export interface RecordingContext {
  readonly source: { readonly videoId?: string; readonly sopId?: string; readonly durationMs?: number };
  readonly intro: readonly string[];
  readonly outro: readonly string[];
  readonly moments: readonly Moment[];
}

export const CONTEXT_NOTE =
  'Labels from OCR fill in as the editor renders screenshots; read the context again after opening the article in Vantorix for more labels.';

const texts = (value: unknown) => read_records(value, (entry) => text_of(entry.text));
const non_blank = (value: unknown) => (typeof value === 'string' && value.trim() !== '' ? value : null);

function read_label(value: unknown): MomentLabel | null {
  if (!is_record(value) || non_blank(value.text) === null) return null;
  return {
    text: String(value.text),
    role: TARGET_ROLES.find((role) => role === value.role) ?? null,
    origin: LABEL_ORIGINS.find((origin) => origin === value.origin) ?? 'manual',
  };
}

function read_moment(entry: Fields): Moment | null {
  const timeMs = finite_number(entry.timeMs);
  if (!is_moment_id(entry.momentId) || timeMs === null) return null;
  const action = is_record(entry.action) && typeof entry.action.type === 'string' ? entry.action : null;
  return {
    momentId: entry.momentId,
    timeMs,
    kind: text_of(entry.kind) ?? '',
    action: action === null ? null : { type: String(action.type), value: text_of(action.value), valueHidden: action.valueHidden === true },
    label: read_label(entry.label),
    windowTitle: non_blank(entry.windowTitle),
    app: non_blank(entry.app),
    suggestedText: text_of(entry.suggestedText) ?? '',
    spoken: text_of(entry.spoken) ?? '',
    frame: read_pending_source(entry.frame),
  };
}

/** The `recordingContext` reply; null when there is none. */
export function read_recording_context(value: unknown): RecordingContext | null {
  if (!is_record(value)) return null;
  const source = is_record(value.source) ? value.source : {};
  const durationMs = finite_number(source.durationMs);
  return {
    source: {
      ...(is_source_id(source.videoId) ? { videoId: source.videoId } : {}),
      ...(is_source_id(source.sopId) ? { sopId: source.sopId } : {}),
      ...(durationMs === null ? {} : { durationMs }),
    },
    intro: texts(value.intro),
    outro: texts(value.outro),
    moments: read_records(value.moments, read_moment),
  };
}

/** The window title, else the application, of a moment; null when it names neither. */
export const moment_screen = (moment: Moment): string | null => moment.windowTitle ?? moment.app;

function moment_view(moment: Moment) {
  const screen = moment_screen(moment);
  const action = moment.action;
  return {
    momentId: moment.momentId,
    timeMs: moment.timeMs,
    kind: moment.kind,
    action: action?.type ?? null,
    ...(action?.type === 'type' && !action.valueHidden && action.value !== null ? { typed: action.value } : {}),
    ...(action?.type === 'key' && action.value !== null ? { key: action.value } : {}),
    label: moment.label?.text ?? null,
    labelRole: moment.label?.role ?? null,
    labelOrigin: moment.label?.origin ?? null,
    ...(screen === null ? {} : { screen }),
    suggestedText: moment.suggestedText,
    spoken: moment.spoken,
    hasScreenshot: moment.frame !== null,
  };
}

/** What an agent reads of a recording context: moments flattened, the writing format and style beside them. */
export function recording_context_view(context: RecordingContext) {
  return {
    source: context.source,
    intro: context.intro.join(' '),
    moments: context.moments.map(moment_view),
    outro: context.outro.join(' '),
    format: ARTICLE_FORMAT,
    style: ARTICLE_STYLE,
    note: CONTEXT_NOTE,
  };
}
