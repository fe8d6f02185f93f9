import { safe_link_url } from './safe_link_url';

/** A node of the guide's inline markup. */
export type InlineNode =
  | { readonly kind: 'text'; readonly text: string }
  | { readonly kind: 'code'; readonly text: string }
  | { readonly kind: 'strong'; readonly children: readonly InlineNode[] }
  | { readonly kind: 'em'; readonly children: readonly InlineNode[] }
  | { readonly kind: 'link'; readonly href: string; readonly children: readonly InlineNode[] };

const ESCAPABLE = new Set(['\\', '*', '`', '[', ']', '(', ')', '_']);
const MAX_DEPTH = 4;

// The index of the closing marker that `matches` accepts at or after `from`, skipping escaped
// characters and whole code spans; -1 when there is none.
function find_closing(text: string, from: number, matches: (at: number) => boolean): number {
  for (let at = from; at < text.length; at += 1) {
    const c = text[at];
    if (c === '\\') {
      at += 1;
    } else if (c === '`' && !matches(at)) {
      const end = text.indexOf('`', at + 1);
      if (end > at + 1) at = end;
    } else if (matches(at)) {
      return at;
    }
  }
  return -1;
}

function is_lone_star(text: string, at: number): boolean {
  return text[at] === '*' && text[at - 1] !== '*' && text[at + 1] !== '*';
}

function parse_nodes(text: string, depth: number): InlineNode[] {
  const nodes: InlineNode[] = [];
  let pending = '';
  const push = (node: InlineNode) => {
    if (pending !== '') nodes.push({ kind: 'text', text: pending });
    pending = '';
    nodes.push(node);
  };
  const nests = depth < MAX_DEPTH;
  for (let at = 0; at < text.length; at += 1) {
    const c = text[at] as string;
    const next = text[at + 1];
    if (c === '\\' && next !== undefined && ESCAPABLE.has(next)) {
      pending += next;
      at += 1;
      continue;
    }
    if (c === '`') {
      const end = text.indexOf('`', at + 1);
      if (end > at + 1) {
        push({ kind: 'code', text: text.slice(at + 1, end) });
        at = end;
        continue;
      }
    }
    if (nests && c === '*' && next === '*') {
      const end = find_closing(text, at + 2, (i) => text[i] === '*' && text[i + 1] === '*');
      if (end > at + 2) {
        push({ kind: 'strong', children: parse_nodes(text.slice(at + 2, end), depth + 1) });
        at = end + 1;
        continue;
      }
    }
    if (nests && c === '*' && next !== '*' && next !== ' ' && next !== undefined) {
      const end = find_closing(text, at + 1, (i) => is_lone_star(text, i));
      if (end > at + 1) {
        push({ kind: 'em', children: parse_nodes(text.slice(at + 1, end), depth + 1) });
        at = end;
        continue;
      }
    }
    if (nests && c === '[') {
      const middle = find_closing(text, at + 1, (i) => text[i] === ']' && text[i + 1] === '(');
      const close = middle < 0 ? -1 : text.indexOf(')', middle + 2);
      const href = close < 0 ? null : safe_link_url(text.slice(middle + 2, close));
      if (href !== null) {
        push({ kind: 'link', href, children: parse_nodes(text.slice(at + 1, middle), depth + 1) });
        at = close;
        continue;
      }
    }
    pending += c;
  }
  if (pending !== '') nodes.push({ kind: 'text', text: pending });
  return nodes;
}

/** The nodes of a marked-up text; deeper than four levels a marker is literal text. */
export function parse_inline_markup(text: string): InlineNode[] {
  return parse_nodes(text, 0);
}

function plain_of(nodes: readonly InlineNode[]): string {
  return nodes.map(plain_of_node).join('');
}

function plain_of_node(node: InlineNode): string {
  switch (node.kind) {
    case 'text':
    case 'code':
      return node.text;
    case 'strong':
    case 'em':
      return plain_of(node.children);
    case 'link': {
      const label = plain_of(node.children);
      return label === '' || label === node.href ? node.href : `${label} (${node.href})`;
    }
  }
}

/** The text a reader sees, without markers; a link as "{label} ({address})". */
export function inline_markup_plain_text(text: string): string {
  return plain_of(parse_inline_markup(text));
}

function escape_html(text: string): string {
  return text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#39;');
}

function html_of(nodes: readonly InlineNode[]): string {
  return nodes
    .map((node) => {
      switch (node.kind) {
        case 'text':
          return escape_html(node.text).replace(/\n/g, '<br>');
        case 'code':
          return `<code>${escape_html(node.text)}</code>`;
        case 'strong':
          return `<strong>${html_of(node.children)}</strong>`;
        case 'em':
          return `<em>${html_of(node.children)}</em>`;
        case 'link':
          return `<a href="${escape_html(node.href)}" rel="noopener noreferrer nofollow">${html_of(node.children)}</a>`;
      }
    })
    .join('');
}

/** The markup as HTML with every text escaped. */
export function inline_markup_html(text: string): string {
  return html_of(parse_inline_markup(text));
}

/** A bold phrase: the trimmed text with markup characters escaped, between double stars. */
export function bold_phrase(text: string): string {
  const trimmed = text.trim();
  return trimmed === '' ? '' : `**${trimmed.replace(/[\\*`[\]]/g, (c) => `\\${c}`)}**`;
}

/** A code phrase: backticks turned into apostrophes, between backticks. */
export function code_phrase(text: string): string {
  return text === '' ? '' : `\`${text.replace(/`/g, "'")}\``;
}
