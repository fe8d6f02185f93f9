/** The longest script kept, in characters. */
export const MAX_SCRIPT_LENGTH = 50_000;
const MAX_CHECKLIST_ITEMS = 300;
const MAX_CUE_TIMES = 2000;

export type SplitMode = 'auto' | 'headings' | 'paragraphs' | 'lines';
export const SPLIT_MODES: readonly SplitMode[] = ['auto', 'headings', 'paragraphs', 'lines'];

export type LineKind = 'heading' | 'text';

export interface ScriptLine {
  readonly key: string;
  readonly text: string;
  readonly kind: LineKind;
  readonly paragraph: number;
  readonly words: number;
}

export interface ChecklistItem {
  readonly key: string;
  readonly anchorKey: string;
  readonly text: string;
  readonly kind: LineKind;
  readonly words: number;
}

export interface CueTime {
  readonly key: string;
  readonly ms: number;
}

/** The script data saved into a project when a take ends; the editor reads the same record. */
export interface TeleprompterScript {
  readonly text: string;
  readonly splitMode: SplitMode;
  readonly checkedKeys: readonly string[];
  readonly cueTimes: readonly CueTime[];
}

const COMBINING_MARKS = /[\u0300-\u036f]/g;
const APOSTROPHES = /['’]/g;
const WORD_BREAKS = /[^\p{L}\p{N}]+/u;
const HEADING = /^#{1,6}\s+(\S.*)$/;
const LIST_MARKER = /^(?:[-*•]|\d{1,3}[.)])\s+/;
const VALID_KEY = /^[a-z][a-z0-9]{0,12}-\d{1,4}$/;

/** The words of a text as the script model counts and keys them. */
export function scriptWords(text: string): string[] {
  return text
    .normalize('NFKD')
    .replace(COMBINING_MARKS, '')
    .toLowerCase()
    .replace(APOSTROPHES, '')
    .split(WORD_BREAKS)
    .filter((word) => word !== '');
}

export function wordCount(text: string): number {
  return scriptWords(text).length;
}

/** 32-bit FNV-1a over the UTF-16 code units, in base 36. */
export function fnv1a(text: string): string {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash.toString(36);
}

export function isValidScriptKey(value: unknown): value is string {
  return typeof value === 'string' && VALID_KEY.test(value);
}

/** Hands out keys: a prefix, the hash of the text's words and a counter per prefix and hash. */
class KeyMaker {
  private readonly counts = new Map<string, number>();

  key(prefix: 'h' | 'l' | 'p', text: string): string {
    const words = scriptWords(text);
    const stem = `${prefix}${fnv1a(words.length > 0 ? words.join(' ') : text.trim())}`;
    const count = this.counts.get(stem) ?? 0;
    this.counts.set(stem, count + 1);
    return `${stem}-${count}`;
  }
}

function cutScript(script: string): string {
  return script.length > MAX_SCRIPT_LENGTH ? script.slice(0, MAX_SCRIPT_LENGTH) : script;
}

/** The script's lines with their keys, kinds and paragraph numbers; blank lines separate paragraphs. */
export function scriptLines(script: string): ScriptLine[] {
  const keys = new KeyMaker();
  const lines: ScriptLine[] = [];
  let paragraph = 0;
  let afterText = false;
  for (const raw of cutScript(script).replace(/\r\n?/g, '\n').split('\n')) {
    const text = raw.trim();
    if (text === '') {
      if (afterText) paragraph++;
      afterText = false;
      continue;
    }
    const heading = HEADING.exec(text);
    if (heading !== null) {
      if (afterText) paragraph++;
      const title = (heading[1] ?? '').trim();
      lines.push({ key: keys.key('h', title), text: title, kind: 'heading', paragraph, words: wordCount(title) });
      paragraph++;
      afterText = false;
      continue;
    }
    lines.push({ key: keys.key('l', text), text, kind: 'text', paragraph, words: wordCount(text) });
    afterText = true;
  }
  return lines;
}

function withoutListMarker(text: string): string {
  return text.replace(LIST_MARKER, '');
}

/** The split mode "auto" resolved for these lines. */
export function effectiveSplitMode(lines: readonly ScriptLine[], mode: SplitMode): Exclude<SplitMode, 'auto'> {
  if (mode !== 'auto') return mode;
  if (lines.some((line) => line.kind === 'heading')) return 'headings';
  return new Set(lines.map((line) => line.paragraph)).size > 1 ? 'paragraphs' : 'lines';
}

/** What the checklist offers to tick, at most 300 items. */
export function checklistItems(script: string, mode: SplitMode): ChecklistItem[] {
  const lines = scriptLines(script);
  const split = effectiveSplitMode(lines, mode);
  const lineItem = (line: ScriptLine): ChecklistItem => {
    const text = withoutListMarker(line.text);
    return { key: line.key, anchorKey: line.key, text, kind: line.kind, words: wordCount(text) };
  };
  if (split === 'headings') {
    return lines.filter((line) => line.kind === 'heading').slice(0, MAX_CHECKLIST_ITEMS).map(lineItem);
  }
  if (split === 'lines') return lines.slice(0, MAX_CHECKLIST_ITEMS).map(lineItem);
  const paragraphs: ScriptLine[][] = [];
  for (const line of lines) {
    const current = paragraphs.at(-1);
    if (current !== undefined && current[0]?.paragraph === line.paragraph) current.push(line);
    else paragraphs.push([line]);
  }
  const keys = new KeyMaker();
  const items: ChecklistItem[] = [];
  for (const [first, ...rest] of paragraphs.slice(0, MAX_CHECKLIST_ITEMS)) {
    if (first === undefined) continue;
    const text = [first, ...rest].map((line) => withoutListMarker(line.text)).join(' ');
    items.push({ key: keys.key('p', text), anchorKey: first.key, text, kind: first.kind, words: wordCount(text) });
  }
  return items;
}

export function isSplitMode(value: unknown): value is SplitMode {
  return typeof value === 'string' && (SPLIT_MODES as readonly string[]).includes(value);
}

/** The record saved with a take, normalised; null for a blank script. */
export function makeTeleprompterScript(input: {
  readonly text: string;
  readonly splitMode: unknown;
  readonly checkedKeys: readonly unknown[];
  readonly cueTimes: readonly { readonly key: unknown; readonly ms: unknown }[];
}): TeleprompterScript | null {
  const text = cutScript(input.text);
  if (text.trim() === '') return null;
  const checkedKeys = [...new Set(input.checkedKeys.filter(isValidScriptKey))].slice(0, MAX_CHECKLIST_ITEMS);
  const seen = new Set<string>();
  const cueTimes: CueTime[] = [];
  for (const cue of input.cueTimes) {
    if (cueTimes.length === MAX_CUE_TIMES) break;
    if (!isValidScriptKey(cue.key) || seen.has(cue.key)) continue;
    if (typeof cue.ms !== 'number' || !Number.isFinite(cue.ms) || cue.ms < 0) continue;
    seen.add(cue.key);
    cueTimes.push({ key: cue.key, ms: Math.round(cue.ms) });
  }
  return { text, splitMode: isSplitMode(input.splitMode) ? input.splitMode : 'auto', checkedKeys, cueTimes };
}

/** A stored script record read back; null when it is missing, blank or not a script at all. */
export function readTeleprompterScript(value: unknown): TeleprompterScript | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const record = value as Readonly<Record<string, unknown>>;
  if (typeof record.text !== 'string') return null;
  const list = (entry: unknown): readonly unknown[] => (Array.isArray(entry) ? entry : []);
  const cueTimes = list(record.cueTimes).map((cue) => (typeof cue === 'object' && cue !== null ? (cue as { key?: unknown; ms?: unknown }) : {}));
  return makeTeleprompterScript({ text: record.text, splitMode: record.splitMode, checkedKeys: list(record.checkedKeys), cueTimes: cueTimes.map((cue) => ({ key: cue.key, ms: cue.ms })) });
}
