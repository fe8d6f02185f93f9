// The blocks of a topic, by kind. A block that fails its kind's rule is dropped, never repaired
// into something the author did not write.
import { is_record } from '../record_values';
import { TARGET_ROLES } from '../guide/guide_records';
import { read_guide_action } from '../guide/read_guide_action';
import { ADMONITION_TONES, article_limits, LABEL_ORIGINS, MAX_SOURCE_MS } from './article_types';
import type { ArticleBlock, BlockLabel, BlockSource, ListItem, TableRow } from './article_types';
import type { ArticleIdBook } from './article_ids';
import { is_source_id } from './article_ids';
import { article_text, held_whole, single_line_text } from './article_text';
import { read_article_image } from './read_article_image';

function one_of<T extends string>(value: unknown, allowed: readonly T[]): T | null {
  return allowed.find((option) => option === value) ?? null;
}

export function read_block_source(value: unknown): BlockSource | null {
  if (!is_record(value)) return null;
  const startMs = held_whole(value.startMs, 0, MAX_SOURCE_MS);
  if (startMs === null) return null;
  const endMs = held_whole(value.endMs, 0, MAX_SOURCE_MS);
  return {
    ...(is_source_id(value.videoId) ? { videoId: value.videoId } : {}),
    startMs,
    ...(endMs !== null && endMs > startMs ? { endMs } : {}),
  };
}

export function read_block_label(value: unknown): BlockLabel | null {
  if (!is_record(value)) return null;
  const text = single_line_text(value.text, article_limits.label);
  if (text === '') return null;
  const role = one_of(value.role, TARGET_ROLES);
  return { text, origin: one_of(value.origin, LABEL_ORIGINS) ?? 'manual', ...(role === null ? {} : { role }) };
}

const with_source = (value: Record<string, unknown>) => {
  const source = read_block_source(value.source);
  return source === null ? {} : { source };
};

function read_items(value: unknown, ids: ArticleIdBook): ListItem[] {
  if (!Array.isArray(value)) return [];
  return value.slice(0, article_limits.listItems).flatMap((entry): ListItem[] => {
    const item = typeof entry === 'string' ? { text: entry } : is_record(entry) ? entry : null;
    if (item === null) return [];
    const text = article_text(item.text, article_limits.text);
    return text === '' ? [] : [{ id: ids.id(item.id, 'item'), text, ...with_source(item) }];
  });
}

function read_rows(value: unknown, columns: number, ids: ArticleIdBook): TableRow[] {
  if (!Array.isArray(value)) return [];
  return value.slice(0, article_limits.tableRows).flatMap((entry): TableRow[] => {
    const row = Array.isArray(entry) ? { cells: entry } : is_record(entry) ? entry : null;
    if (row === null) return [];
    const given = Array.isArray(row.cells) ? row.cells : [];
    const cells = Array.from({ length: columns }, (_, i) => article_text(given[i], article_limits.tableCell));
    if (cells.every((cell) => cell === '')) return [];
    const label = read_block_label(row.label);
    return [{ id: ids.id(row.id, 'row'), cells, ...(label === null ? {} : { label }), ...with_source(row) }];
  });
}

function read_columns(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value.slice(0, article_limits.tableColumns).map((name, i) => single_line_text(name, article_limits.heading) || `Column ${i + 1}`);
}

const optional = <K extends string>(key: K, text: string) => (text === '' ? {} : ({ [key]: text } as Record<K, string>));

/** One block of a topic, or null when it holds nothing its kind keeps. */
export function read_article_block(value: unknown, ids: ArticleIdBook): ArticleBlock | null {
  if (!is_record(value)) return null;
  switch (value.kind) {
    case 'heading': {
      const text = single_line_text(value.text, article_limits.heading);
      return text === '' ? null : { id: ids.id(value.id, 'heading'), kind: 'heading', level: value.level === 3 ? 3 : 2, text };
    }
    case 'paragraph': {
      const text = article_text(value.text, article_limits.text);
      if (text === '') return null;
      const role = one_of(value.role, ['context', 'result'] as const);
      return { id: ids.id(value.id, 'para'), kind: 'paragraph', text, ...(role === null ? {} : { role }), ...with_source(value) };
    }
    case 'list': {
      const id = ids.id(value.id, 'list');
      const items = read_items(value.items, ids);
      if (items.length === 0) return null;
      const role = one_of(value.role, ['prerequisites', 'result', 'generic'] as const);
      return { id, kind: 'list', ordered: value.ordered === true, items, ...(role === null ? {} : { role }) };
    }
    case 'step': {
      const id = ids.id(value.id, 'step');
      const text = single_line_text(value.text, article_limits.stepText);
      const image = read_article_image(value.image, ids);
      if (text === '' && image === null) return null;
      const label = read_block_label(value.label);
      const action = read_guide_action(value.action);
      return {
        id,
        kind: 'step',
        text,
        ...optional('note', article_text(value.note, article_limits.stepNote)),
        ...optional('result', article_text(value.result, article_limits.stepNote)),
        ...(label === null ? {} : { label }),
        ...(action === null ? {} : { action }),
        ...(image === null ? {} : { image }),
        ...(value.textEdited === true ? { textEdited: true as const } : {}),
        ...with_source(value),
      };
    }
    case 'admonition': {
      const text = article_text(value.text, article_limits.text);
      if (text === '') return null;
      const tone = one_of(value.tone, ADMONITION_TONES) ?? 'note';
      return { id: ids.id(value.id, 'note'), kind: 'admonition', tone, text, ...optional('title', single_line_text(value.title, article_limits.heading)) };
    }
    case 'table': {
      const columns = read_columns(value.columns);
      if (columns.length === 0) return null;
      const id = ids.id(value.id, 'table');
      const rows = read_rows(value.rows, columns.length, ids);
      return { id, kind: 'table', columns, rows, ...optional('caption', single_line_text(value.caption, article_limits.caption)) };
    }
    case 'figure': {
      const id = ids.id(value.id, 'figure');
      const image = read_article_image(value.image, ids);
      if (image === null) return null;
      return { id, kind: 'figure', image, ...optional('caption', single_line_text(value.caption, article_limits.caption)), ...with_source(value) };
    }
    default:
      return null;
  }
}
