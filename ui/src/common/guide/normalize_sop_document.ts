import { finite_number, is_record } from './capture_event';
import { is_asset_id, is_block_id, is_video_id, new_block_id, read_colour } from './guide_ids';
import { CAPTURE_ID_LIMIT, CLIENT_LIMIT, guide_limits, UNTITLED_GUIDE } from './guide_limits';
import { cut_utf16, multi_line_text, single_line_text } from './guide_text';
import type {
  GuideBlock,
  GuideBranding,
  GuideDocument,
  GuideQuestion,
  GuideSettings,
  GuideSource,
  SourceKind,
} from './guide_types';
import { read_guide_block } from './read_guide_block';
import { read_highlight } from './read_guide_image';
import { whole_time } from './read_guide_step';
import { safe_web_url } from './safe_link_url';

// Only this many entries of `blocks` are looked at, so a document of junk costs bounded work.
const BLOCKS_LOOKED_AT = 1000;
const LANGUAGE = /^[A-Za-z]{2,3}(?:-[A-Za-z0-9]{2,8})*$/;
const SOURCE_KINDS: readonly SourceKind[] = ['desktop', 'recording', 'manual', 'web', 'import', 'mcp'];

function parsed(value: unknown): unknown {
  if (typeof value !== 'string') return value;
  try {
    return JSON.parse(value) as unknown;
  } catch {
    return null;
  }
}

function read_tags(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const tags: string[] = [];
  const seen = new Set<string>();
  for (const entry of value) {
    const tag = single_line_text(entry, guide_limits.tag);
    if (tag === '' || seen.has(tag.toLowerCase())) continue;
    seen.add(tag.toLowerCase());
    tags.push(tag);
    if (tags.length === guide_limits.tags) break;
  }
  return tags;
}

export function read_settings(value: unknown): GuideSettings {
  const record = is_record(value) ? value : {};
  return {
    highlight: read_highlight(record.highlight),
    numbering: record.numbering === 'per-section' ? 'per-section' : 'continuous',
    defaultViewMode: record.defaultViewMode === 'full' ? 'full' : 'auto',
  };
}

function read_blocks(value: unknown): GuideBlock[] {
  if (!Array.isArray(value)) return [];
  const taken = new Set<string>();
  const blocks: GuideBlock[] = [];
  for (const entry of value.slice(0, BLOCKS_LOOKED_AT)) {
    const block = read_guide_block(entry, taken);
    if (block === null) continue;
    blocks.push(block);
    if (blocks.length === guide_limits.blocks) break;
  }
  return blocks;
}

function read_resources(value: unknown): { label: string; url: string }[] {
  if (!Array.isArray(value)) return [];
  const resources: { label: string; url: string }[] = [];
  for (const entry of value) {
    if (!is_record(entry)) continue;
    const url = safe_web_url(entry.url);
    if (url === null || resources.some((r) => r.url === url)) continue;
    const label = single_line_text(entry.label, guide_limits.label) || new URL(url).host;
    resources.push({ label, url });
    if (resources.length === guide_limits.resources) break;
  }
  return resources;
}

function read_question(value: unknown, taken: Set<string>): GuideQuestion | null {
  if (!is_record(value) || !Array.isArray(value.choices)) return null;
  const prompt = single_line_text(value.prompt, guide_limits.questionPrompt);
  const correct = value.correct;
  if (prompt === '' || typeof correct !== 'number' || !Number.isInteger(correct)) return null;
  const choices: string[] = [];
  let correctIndex = -1;
  value.choices.forEach((entry, index) => {
    const choice = single_line_text(entry, guide_limits.choice);
    if (choice === '') return;
    const at = choices.indexOf(choice);
    if (index === correct) correctIndex = at >= 0 ? at : choices.length;
    if (at < 0) choices.push(choice);
  });
  const kept = choices.slice(0, guide_limits.choices);
  if (kept.length < 2 || correctIndex < 0 || correctIndex >= kept.length) return null;
  const id = is_block_id(value.id) && !taken.has(value.id) ? value.id : new_block_id('q');
  taken.add(id);
  return { id, prompt, choices: kept, correct: correctIndex };
}

function read_questions(value: unknown): GuideQuestion[] {
  if (!Array.isArray(value)) return [];
  const taken = new Set<string>();
  const questions: GuideQuestion[] = [];
  for (const entry of value) {
    const question = read_question(entry, taken);
    if (question !== null) questions.push(question);
    if (questions.length === guide_limits.questions) break;
  }
  return questions;
}

function read_branding(value: unknown): GuideBranding | null {
  if (!is_record(value)) return null;
  const accentColor = read_colour(value.accentColor);
  const branding = {
    ...(accentColor === null ? {} : { accentColor }),
    ...(is_asset_id(value.logoAssetId) ? { logoAssetId: value.logoAssetId } : {}),
    ...(value.hideAttribution === true ? { hideAttribution: true as const } : {}),
  };
  return Object.keys(branding).length === 0 ? null : branding;
}

function read_source(value: unknown): GuideSource | null {
  if (!is_record(value)) return null;
  const kind = SOURCE_KINDS.find((k) => k === value.kind);
  if (kind === undefined) return null;
  const captureId = single_line_text(value.captureId, CAPTURE_ID_LIMIT);
  const capturedAt = whole_time(value.capturedAt);
  const client = single_line_text(value.client, CLIENT_LIMIT);
  return {
    kind,
    ...(is_video_id(value.videoId) ? { videoId: value.videoId } : {}),
    ...(captureId === '' ? {} : { captureId }),
    ...(capturedAt === null ? {} : { capturedAt }),
    ...(client === '' ? {} : { client }),
  };
}

function pass_percent(value: unknown): number {
  const n = finite_number(value);
  return n === null ? 80 : Math.round(Math.min(100, Math.max(1, n)));
}

/**
 * The one reader of every guide document the interface receives: each field clamped to its
 * limit, what cannot be read dropped or defaulted. Null only for a value (or JSON text) that is
 * not an object with `version` 1. Never throws.
 */
export function normalize_sop_document(input: unknown): GuideDocument | null {
  const value = parsed(input);
  if (!is_record(value) || value.version !== 1) return null;
  const language = typeof value.language === 'string' && LANGUAGE.test(value.language) ? value.language : null;
  const branding = read_branding(value.branding);
  const source = read_source(value.source);
  return {
    version: 1,
    title: single_line_text(value.title, guide_limits.title) || UNTITLED_GUIDE,
    summary: multi_line_text(value.summary, guide_limits.summary),
    category: single_line_text(value.category, guide_limits.category),
    tags: read_tags(value.tags),
    settings: read_settings(value.settings),
    blocks: read_blocks(value.blocks),
    resources: read_resources(value.resources),
    questions: read_questions(value.questions),
    passPercent: pass_percent(value.passPercent),
    ...(language === null ? {} : { language }),
    ...(is_asset_id(value.coverAssetId) ? { coverAssetId: value.coverAssetId } : {}),
    ...(branding === null ? {} : { branding }),
    ...(source === null ? {} : { source }),
  };
}

export interface NewGuideOptions {
  readonly title?: string;
  readonly summary?: string;
  readonly category?: string;
  readonly language?: string;
  readonly blocks?: readonly GuideBlock[];
  readonly source?: GuideSource;
}

/** A fresh document with the default settings. */
export function new_guide_document(options: NewGuideOptions = {}): GuideDocument {
  return {
    version: 1,
    title: cut_utf16((options.title ?? '').trim(), guide_limits.title) || UNTITLED_GUIDE,
    summary: cut_utf16(options.summary ?? '', guide_limits.summary),
    category: cut_utf16(options.category ?? '', guide_limits.category),
    tags: [],
    settings: read_settings(undefined),
    blocks: (options.blocks ?? []).slice(0, guide_limits.blocks),
    resources: [],
    questions: [],
    passPercent: 80,
    ...(options.language === undefined ? {} : { language: options.language }),
    ...(options.source === undefined ? {} : { source: options.source }),
  };
}
