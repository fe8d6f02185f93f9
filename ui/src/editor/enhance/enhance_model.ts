import { fields, list } from '../../common/record_values';
import { type EnhanceDocument, read_documents } from './documents_model';

export type EnhanceLists = {
  readonly interactions: readonly InteractiveElement[];
  readonly documents: readonly EnhanceDocument[];
  readonly taskProposals: readonly TaskProposal[];
  readonly tasks: readonly Task[];
};

export type EnhanceCloudState =
  | { readonly kind: 'loading' }
  | { readonly kind: 'signedOut' }
  | { readonly kind: 'none' }
  | { readonly kind: 'otherSite'; readonly server: string }
  | { readonly kind: 'error'; readonly message: string }
  | { readonly kind: 'ready'; readonly lists: EnhanceLists };

const trimmed = (address: string) => address.replace(/\/+$/, '');

/** Where the project stands before any list is asked: signed out, not shared, shared elsewhere, or on this site. */
export function enhance_site_state(signedIn: boolean, copyServer: string | null, webUrl: string): EnhanceCloudState | 'onSite' {
  if (!signedIn) return { kind: 'signedOut' };
  if (copyServer === null) return { kind: 'none' };
  if (trimmed(copyServer) !== trimmed(webUrl)) return { kind: 'otherSite', server: copyServer };
  return 'onSite';
}

/** The web address without its scheme, as the cards name it; "Vantorix" when none is known. */
export function site_host(webUrl: string): string {
  const host = trimmed(webUrl).replace(/^[a-z][a-z0-9+.-]*:\/\//i, '');
  return host === '' ? 'Vantorix' : host;
}

export const INTERACTIVE_KINDS = ['chapter', 'hotspot', 'cta', 'poll'] as const;
export type InteractiveKind = (typeof INTERACTIVE_KINDS)[number];

export interface InteractiveElement {
  readonly id: string;
  readonly kind: string;
  readonly label: string;
  readonly actions: number;
  /** Where it starts in the edited video's time. */
  readonly startMs: number;
}

export interface TaskProposal {
  readonly id: string;
  readonly title: string;
}
export interface Task {
  readonly id: string;
  readonly title: string;
  readonly status: string;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const ids = <T>(value: unknown, read: (record: Readonly<Record<string, unknown>>, id: string) => T): T[] =>
  list(value).flatMap((entry) => {
    const record = fields(entry);
    const id = typeof record?._id === 'string' ? record._id : typeof record?.id === 'string' ? record.id : null;
    return record === null || id === null ? [] : [read(record, id)];
  });

export function read_lists(interactions: unknown, documents: unknown, proposals: unknown, tasks: unknown): EnhanceLists {
  return {
    interactions: ids(interactions, (record, id) => ({
      id,
      kind: text(record.kind),
      label: text(record.label),
      actions: (typeof record.clicks === 'number' ? record.clicks : 0) + (typeof record.answers === 'number' ? record.answers : 0),
      startMs: typeof record.startMs === 'number' && Number.isFinite(record.startMs) ? Math.max(0, record.startMs) : 0,
    })),
    documents: read_documents(documents),
    taskProposals: ids(proposals, (record, id) => ({ id, title: text(record.title) })),
    tasks: ids(tasks, (record, id) => ({ id, title: text(record.title), status: text(record.status) || 'todo' })),
  };
}

const CHAPTER_MS = 500;
const OTHER_MS = 5000;
export const NOT_A_WEB_ADDRESS = 'Use a web address that starts with https:// or http://.';

/** A destination viewers' browsers may open: an http or https address, else null. */
export function web_destination(url: string): string | null {
  try {
    const parsed = new URL(url.trim());
    return parsed.protocol === 'https:' || parsed.protocol === 'http:' ? parsed.href : null;
  } catch {
    return null;
  }
}

/**
 * The element to save at the playhead (edited time), or the sentence that refuses it: a CTA or
 * hotspot needs a web address, a poll its answers.
 */
export function interactive_element(kind: InteractiveKind, label: string, extra: string, playheadMs: number, durationMs: number): Record<string, unknown> | string {
  const startMs = Math.max(0, Math.min(Math.round(playheadMs), durationMs));
  const endMs = Math.min(durationMs, startMs + (kind === 'chapter' ? CHAPTER_MS : OTHER_MS));
  const base = { kind, startMs, endMs, label: label.trim(), x: 0.5, y: kind === 'chapter' ? 0.5 : 0.75, width: 0.4, height: 0.12, required: false };
  if (kind === 'cta' || kind === 'hotspot') {
    const url = web_destination(extra);
    return url === null ? NOT_A_WEB_ADDRESS : { ...base, url };
  }
  if (kind === 'poll') {
    const options = extra.split(',').map((answer) => answer.trim()).filter((answer) => answer !== '');
    return { ...base, options: options.length > 0 ? options : ['Yes', 'No'] };
  }
  return base;
}

export const kind_name = (kind: string) => (kind === 'cta' ? 'CTA' : `${kind.charAt(0).toUpperCase()}${kind.slice(1)}`);
export const LABEL_PROMPTS: Readonly<Record<InteractiveKind, string>> = { chapter: 'Chapter title', hotspot: 'Button label', cta: 'Button label', poll: 'Question' };
