import { CALLOUT_TONE_WORDS } from './guide_callout';
import { guide_step_numbers } from './guide_numbering';
import { UNTITLED_GUIDE } from './guide_limits';
import type { GuideDocument, StepBlock } from './guide_types';
import { inline_markup_plain_text } from './inline_markup';

/** What the partner platform's record needs besides the document. */
export interface PartnerExportInputs {
  readonly uid: string;
  readonly revision: number;
  readonly guideUrl: string;
  readonly imageUrl: (assetId: string) => string | null;
  readonly videoUrl?: string;
  readonly changeNote: string;
  readonly defaultCategory?: string;
  readonly now: Date;
}

const FORMAT = 'vantorix.sop.kivvel/v1';
const FULL_GUIDE = 'Full guide with screenshots';
const BODY_LIMIT = 30_000;
const CHECKLIST_STEPS = 30;
const CHECKLIST_ITEM = 240;

/** Trimmed; over the limit, cut one short and ended with "…". */
function cut(text: string, limit: number): string {
  const trimmed = text.trim();
  return trimmed.length <= limit ? trimmed : `${trimmed.slice(0, limit - 1).trimEnd()}…`;
}

const plain = (text: string | undefined) => inline_markup_plain_text(text ?? '').trim();

/** An https address of at most 2000 characters without user name or password, normalised; else null. */
function https_address(value: string | undefined): string | null {
  if (value === undefined || value.length > 2000) return null;
  try {
    const url = new URL(value.trim());
    return url.protocol === 'https:' && url.username === '' && url.password === '' ? url.href : null;
  } catch {
    return null;
  }
}

/** 32-bit FNV-1a over UTF-16 code units, as 8 lower-case hexadecimal digits. */
function fnv1a(text: string): string {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i += 1) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash.toString(16).padStart(8, '0');
}

function notes_of(step: StepBlock): string {
  return [plain(step.note), plain(step.description)].filter((t) => t !== '').join('\n\n');
}

function body_of(document: GuideDocument, numbers: Map<string, number>, title: string, address: string | null): string {
  const parts: string[] = [];
  const summary = plain(document.summary);
  if (summary !== '') parts.push(summary);
  for (const block of document.blocks) {
    switch (block.kind) {
      case 'header':
        parts.push(block.level === 1 ? plain(block.text).toUpperCase() : plain(block.text));
        break;
      case 'step': {
        const notes = notes_of(block);
        parts.push(`${numbers.get(block.id) ?? 0}. ${plain(block.text) || 'Step'}${notes === '' ? '' : `\n${notes}`}`);
        break;
      }
      case 'callout':
        parts.push(`${CALLOUT_TONE_WORDS[block.tone]}: ${[plain(block.title), plain(block.text)].filter((t) => t !== '').join(' — ')}`);
        break;
      case 'text':
        parts.push(plain(block.text));
        break;
      case 'image':
      case 'video':
        if (plain(block.caption) !== '') parts.push(plain(block.caption));
        break;
    }
  }
  const link = address === null ? '' : `\n\n${FULL_GUIDE}: ${address}`;
  if (parts.length === 0) return title + link;
  const whole = parts.join('\n\n') + link;
  if (whole.length <= BODY_LIMIT) return whole;
  const ending = `\n\n… continued in the full guide${address === null ? '.' : `: ${address}`}`;
  let body = '';
  for (const part of parts) {
    const next = body === '' ? part : `${body}\n\n${part}`;
    if (next.length + ending.length > BODY_LIMIT) break;
    body = next;
  }
  return body + ending;
}

function checklist_of(document: GuideDocument, steps: readonly StepBlock[], numbers: Map<string, number>): string[] {
  const titles = steps.map((step, index) => plain(step.text) || `Step ${index + 1}`);
  if (steps.length <= CHECKLIST_STEPS) {
    const seen = new Set<string>();
    return titles.map((title, index) => {
      const item = seen.has(title) ? `${title} (step ${index + 1})` : title;
      seen.add(title);
      return cut(item, CHECKLIST_ITEM);
    });
  }
  const sections = document.blocks.filter((b) => b.kind === 'header' && b.level === 1).map((b) => plain((b as { text: string }).text));
  if (sections.length >= 2 && sections.length <= CHECKLIST_STEPS) return sections.map((s) => cut(`Complete “${s}”`, CHECKLIST_ITEM));
  const thirtieth = numbers.get(steps[CHECKLIST_STEPS - 1]?.id ?? '') ?? CHECKLIST_STEPS;
  return [...titles.slice(0, CHECKLIST_STEPS - 1).map((t) => cut(t, CHECKLIST_ITEM)), `Complete steps ${thirtieth}–${steps.length}`];
}

/** The guide as the partner learning platform's record. */
export function partner_export_record(document: GuideDocument, inputs: PartnerExportInputs): Record<string, unknown> {
  const address = https_address(inputs.guideUrl);
  const numbers = guide_step_numbers(document);
  const stepBlocks = document.blocks.filter((b): b is StepBlock => b.kind === 'step');
  const title = cut(plain(document.title), 160) || UNTITLED_GUIDE;
  const summary = cut(plain(document.summary), 500);
  const category = cut(document.category || inputs.defaultCategory || 'General', 80);
  const resources: { label: string; url: string }[] = [];
  const add_resource = (label: string, url: string | null) => {
    if (url === null || resources.length >= 12 || resources.some((r) => r.url === url)) return;
    resources.push({ label: cut(label, 120), url });
  };
  add_resource(FULL_GUIDE, address);
  for (const resource of document.resources) add_resource(resource.label, https_address(resource.url));
  const videoUrl = https_address(inputs.videoUrl);
  const questions = document.questions
    .slice(0, 10)
    .map((q) => ({ prompt: cut(q.prompt, 500), choices: q.choices.slice(0, 6).map((c) => cut(c, 300)), correct: q.correct }))
    .filter((q) => q.correct >= 0 && q.correct < q.choices.length && new Set(q.choices).size === q.choices.length);
  const content = {
    body: body_of(document, numbers, title, address),
    checklist: checklist_of(document, stepBlocks, numbers),
    resources,
    ...(videoUrl === null ? {} : { videoUrl }),
    questions,
    passPercent: document.passPercent > 0 ? Math.min(100, Math.max(1, Math.round(document.passPercent))) : 80,
  };
  let section = '';
  const steps: Record<string, unknown>[] = [];
  for (const block of document.blocks) {
    if (block.kind === 'header' && block.level === 1) section = plain(block.text);
    if (block.kind !== 'step') continue;
    const imageUrl = block.image !== undefined && block.imageHidden !== true ? https_address(inputs.imageUrl(block.image.assetId) ?? undefined) : null;
    steps.push({
      number: numbers.get(block.id) ?? 0,
      title: plain(block.text) || `Step ${steps.length + 1}`,
      text: notes_of(block),
      ...(section === '' ? {} : { section }),
      ...(imageUrl === null ? {} : { imageUrl }),
      ...(block.timestampMs === undefined ? {} : { timestampSec: Math.round(block.timestampMs / 100) / 10 }),
    });
  }
  return {
    format: FORMAT,
    externalId: `vantorix-sop-${inputs.uid}`,
    revision: Math.max(0, Math.round(inputs.revision)),
    contentHash: fnv1a(JSON.stringify({ title, summary, category, content, steps })),
    sourceUrl: address ?? inputs.guideUrl,
    title,
    summary,
    category,
    content,
    changeNote: cut(inputs.changeNote, 500),
    steps,
    exportedAt: inputs.now.toISOString(),
  };
}

/** The record's file: "{base}.kivvel.json", two-space indentation and a final line break. */
export function partner_export_file(base: string, record: Record<string, unknown>): { readonly name: string; readonly text: string } {
  return { name: `${base}.kivvel.json`, text: `${JSON.stringify(record, null, 2)}\n` };
}
