// Alternative texts written for screenshots that an article makes from a recording.
import { clean_ui_label } from '../guide/clean_ui_label';
import type { TargetRole } from '../guide/guide_records';
import { parse_inline_markup, type InlineNode } from '../guide/inline_markup';
import { article_limits } from './article_types';
import { cut_utf16 } from '../guide/guide_text';

const ROLE_WORDS: Partial<Readonly<Record<TargetRole, string>>> = {
  button: 'button',
  link: 'link',
  textbox: 'field',
  checkbox: 'checkbox',
  radio: 'option',
  switch: 'switch',
  tab: 'tab',
  menuitem: 'menu item',
  menu: 'menu',
  option: 'option',
  combobox: 'dropdown',
  listitem: 'item',
  cell: 'cell',
  icon: 'icon',
};

export const PRODUCT_SCREENSHOT = 'Screenshot of the product.';

export interface AltFacts {
  readonly label?: { readonly text: string; readonly role?: TargetRole | null } | null;
  readonly screen?: string | null;
  readonly stepNumber?: number;
  readonly stepText?: string;
}

/** Inline markup as the words a reader hears: markers dropped, a link by its text alone. */
export function spoken_text(markup: string): string {
  const words = (nodes: readonly InlineNode[]): string =>
    nodes.map((node) => (node.kind === 'text' || node.kind === 'code' ? node.text : words(node.children))).join('');
  return words(parse_inline_markup(markup)).replace(/\s+/g, ' ').trim();
}

const sentence = (text: string) => cut_utf16(text, article_limits.alt);

/** The alternative text of a step or figure screenshot, from its label, screen and step. */
export function screenshot_alt(facts: AltFacts): string {
  const screen = clean_ui_label(facts.screen ?? '');
  const label = facts.label?.text.trim() ?? '';
  if (label !== '') {
    const word = facts.label?.role ? ROLE_WORDS[facts.label.role] : undefined;
    const named = word === undefined ? label : `the ${label} ${word}`;
    return sentence(screen === '' ? `Screen with ${named} highlighted.` : `${screen} with ${named} highlighted.`);
  }
  const step = spoken_text(facts.stepText ?? '').replace(/\.$/, '');
  if (facts.stepNumber !== undefined && step !== '') return sentence(`Screen at step ${facts.stepNumber}: ${step}.`);
  return screen === '' ? PRODUCT_SCREENSHOT : sentence(`${screen}.`);
}

export interface RecognisedLine {
  readonly text: string;
  readonly y: number;
  readonly height: number;
}

const READABLE = /\p{L}{3}/u;

/** The alternative text of a screenshot inserted at a time: its tallest readable line, else its time. */
export function inserted_screenshot_alt(lines: readonly RecognisedLine[], timeMs: number | null): string {
  const readable = lines
    .map((line) => ({ ...line, text: line.text.replace(/\s+/g, ' ').trim() }))
    .filter((line) => line.text.length >= 3 && line.text.length <= 60 && READABLE.test(line.text))
    .sort((a, b) => b.height - a.height || a.y - b.y);
  if (readable[0] !== undefined) return `Screen showing ${readable[0].text}.`;
  if (timeMs === null) return PRODUCT_SCREENSHOT;
  const seconds = Math.round(timeMs / 1000);
  return `Screenshot of the product at ${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')} in the recording.`;
}
