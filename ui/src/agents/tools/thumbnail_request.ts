import { DEFAULT_TITLE_THEME, is_title_theme, MAX_SUBTITLE_CHARS } from '../../edit_model/look/title_themes';
import { TITLE_THEME_IDS } from '../../edit_model/state/edit_state_types';
import type { ThumbnailRequest } from '../hosts/agent_thumbnail';
import type { AgentProject } from './agent_project';

export const MAX_THUMBNAIL_TITLE_UNITS = 200;


/** A fifth into the recording, at least 150 ms in and at least 50 ms before the end. */
export function default_thumbnail_frame_ms(durationMs: number): number {
  return Math.round(Math.min(Math.max(150, durationMs * 0.2), Math.max(0, durationMs - 50)));
}

const given = (value: unknown) => value !== undefined && value !== null;

function theme_of(value: unknown, opened: AgentProject): string {
  if (!given(value)) {
    const saved = opened.editState.titleThemes?.thumbnail;
    return saved === undefined ? DEFAULT_TITLE_THEME : saved;
  }
  if (value === 'auto' || is_title_theme(value)) return value as string;
  throw new Error(`theme must be one of: ${[...TITLE_THEME_IDS, 'auto'].join(', ')}. list_title_themes describes them.`);
}

function title_of(value: unknown, opened: AgentProject): string {
  if (!given(value)) return opened.version?.title ?? opened.project.title;
  if (typeof value !== 'string' || value.trim() === '') throw new Error('title must be non-empty text');
  const title = value.trim();
  if (title.length > MAX_THUMBNAIL_TITLE_UNITS) throw new Error(`title can be at most ${MAX_THUMBNAIL_TITLE_UNITS} characters`);
  return title;
}

function subtitle_of(value: unknown): string | undefined {
  if (!given(value)) return undefined;
  if (typeof value !== 'string') throw new Error('subtitle must be text');
  const subtitle = value.trim();
  if (subtitle.length > MAX_SUBTITLE_CHARS) throw new Error(`subtitle can be at most ${MAX_SUBTITLE_CHARS} characters`);
  return subtitle === '' ? undefined : subtitle;
}

function frame_of(value: unknown, durationMs: number): number {
  if (!given(value)) return default_thumbnail_frame_ms(durationMs);
  if (typeof value !== 'number' || !Number.isFinite(value) || value < 0) throw new Error('frameMs must be a number of milliseconds, 0 or more');
  if (value > durationMs) throw new Error(`frameMs ${Math.round(value)} is past the end of the recording (${Math.round(durationMs)} ms)`);
  return Math.round(value);
}

/** `set_thumbnail`'s request checked against the opened project, or the sentence of the first wrong argument. */
export function read_thumbnail_request(args: Readonly<Record<string, unknown>>, opened: AgentProject): ThumbnailRequest {
  const theme = theme_of(args.theme, opened);
  const title = title_of(args.title, opened);
  const subtitle = subtitle_of(args.subtitle);
  return { theme, title, ...(subtitle === undefined ? {} : { subtitle }), frameMs: frame_of(args.frameMs, opened.durationMs) };
}
