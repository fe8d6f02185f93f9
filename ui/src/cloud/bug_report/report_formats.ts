// Report formats: the sections every bug report of a library follows, read from the backend and
// edited in the format editor.
import { fields, list, non_empty_text, read_records, text, type Fields } from '../../common/record_values';
import { section_id } from './report_text';

/** A section of a report's format: the field it adds to every report. */
export interface ReportSection {
  readonly id: string;
  readonly label: string;
  readonly kind: SectionKind;
  readonly required: boolean;
  readonly hint: string | null;
  readonly options: readonly string[];
}

export type SectionKind = 'text' | 'short_text' | 'steps' | 'environment' | 'select';

/** The kinds in the order the editor offers them, with their labels. */
export const SECTION_KINDS: readonly { readonly value: SectionKind; readonly label: string }[] = [
  { value: 'text', label: 'Paragraph' },
  { value: 'short_text', label: 'One line' },
  { value: 'steps', label: 'Steps with video times' },
  { value: 'environment', label: 'Environment (filled from the device)' },
  { value: 'select', label: 'Choice' },
];

export const FORMAT_LIMITS = { sections: 30, label: 80, name: 80, description: 500, hint: 200, options: 20, option: 60 } as const;

export interface ReportFormat {
  readonly id: string;
  readonly name: string;
  readonly description: string;
  readonly sections: readonly ReportSection[];
  readonly isDefault: boolean;
  readonly builtIn: boolean;
  readonly archived: boolean;
}

/** The built-in "Standard bug report", whose sections a new format starts with. */
export const STANDARD_SECTIONS: readonly ReportSection[] = [
  { id: 'summary', label: 'Summary', kind: 'text', required: true, hint: 'One or two sentences: what is broken.', options: [] },
  { id: 'environment', label: 'Environment', kind: 'environment', required: false, hint: 'Browser, OS, viewport, page and app version.', options: [] },
  { id: 'steps', label: 'Steps to reproduce', kind: 'steps', required: true, hint: null, options: [] },
  { id: 'expected', label: 'Expected result', kind: 'text', required: false, hint: null, options: [] },
  { id: 'actual', label: 'Actual result', kind: 'text', required: true, hint: null, options: [] },
  { id: 'severity', label: 'Severity', kind: 'select', required: false, hint: null, options: ['Critical', 'High', 'Medium', 'Low'] },
];

/** A section of a backend reply; null without an id. An unknown kind reads as a paragraph. */
export function read_section(entry: Fields): ReportSection | null {
  const id = non_empty_text(entry.id);
  if (id === null) return null;
  return {
    id,
    label: non_empty_text(entry.label) ?? id,
    kind: SECTION_KINDS.find((k) => k.value === entry.kind)?.value ?? 'text',
    required: entry.required === true,
    hint: non_empty_text(entry.hint),
    options: list(entry.options).filter((o): o is string => typeof o === 'string'),
  };
}

/** A format of a backend reply; null without an id. */
export function read_format(entry: Fields): ReportFormat | null {
  const id = non_empty_text(entry.id) ?? non_empty_text(entry._id);
  if (id === null) return null;
  return {
    id,
    name: non_empty_text(entry.name) ?? 'Bug report',
    description: text(entry.description) ?? '',
    sections: read_records(entry.sections, read_section),
    isDefault: entry.isDefault === true,
    builtIn: entry.builtIn === true,
    archived: entry.archived === true,
  };
}

/** The `bugReports:formats` answer: the formats and whether this user may change them. */
export function read_formats(value: unknown): { readonly formats: readonly ReportFormat[]; readonly canEditFormats: boolean } {
  const answer = fields(value);
  return { formats: read_records(answer?.formats, read_format), canEditFormats: answer?.canEditFormats === true };
}

/** A format's sections as its card lists them: labels, "*" after required ones. */
export function sections_line(format: ReportFormat): string {
  return format.sections.map((s) => `${s.label}${s.required ? '*' : ''}`).join(' · ');
}

/** A section in the editor. A section new to the format takes its id from its label once the label is edited. */
export interface DraftSection {
  readonly key: number;
  readonly id: string;
  readonly isNew: boolean;
  readonly label: string;
  readonly kind: SectionKind;
  readonly required: boolean;
  readonly hint: string;
  /** The options of a choice, one a line. */
  readonly options: string;
}

export interface FormatDraft {
  readonly formatId: string | null;
  readonly name: string;
  readonly description: string;
  readonly sections: readonly DraftSection[];
}

const draft_section = (section: ReportSection, key: number): DraftSection => ({
  key,
  id: section.id,
  isNew: false,
  label: section.label,
  kind: section.kind,
  required: section.required,
  hint: section.hint ?? '',
  options: section.options.join('\n'),
});

/** The editor's start: a new format (standard sections), a copy of a built-in one, or an existing one to edit. */
export function format_draft(from: { readonly format: ReportFormat; readonly as: 'copy' | 'edit' } | null): FormatDraft {
  if (from === null) return { formatId: null, name: 'Bug report', description: '', sections: STANDARD_SECTIONS.map(draft_section) };
  const { format, as } = from;
  return {
    formatId: as === 'edit' ? format.id : null,
    name: as === 'copy' ? `${format.name} (copy)`.slice(0, FORMAT_LIMITS.name) : format.name,
    description: format.description,
    sections: format.sections.map(draft_section),
  };
}

/** The draft with a "New field" of kind one-line at its end, unless it has the most sections a format may. */
export function add_section(draft: FormatDraft): FormatDraft {
  if (draft.sections.length >= FORMAT_LIMITS.sections) return draft;
  const key = Math.max(0, ...draft.sections.map((s) => s.key)) + 1;
  const section: DraftSection = { key, id: `field_${draft.sections.length + 1}`, isNew: true, label: 'New field', kind: 'short_text', required: false, hint: '', options: '' };
  return { ...draft, sections: [...draft.sections, section] };
}

/** A section relabelled: a section new to the format follows its label with its id. */
export function relabel(section: DraftSection, label: string): DraftSection {
  const clipped = label.slice(0, FORMAT_LIMITS.label);
  return { ...section, label: clipped, ...(section.isNew ? { id: section_id(clipped) } : {}) };
}

/** The section moved one place up (-1) or down (+1); unchanged at an end. */
export function move_section(draft: FormatDraft, key: number, by: -1 | 1): FormatDraft {
  const at = draft.sections.findIndex((s) => s.key === key);
  const to = at + by;
  if (at < 0 || to < 0 || to >= draft.sections.length) return draft;
  const sections = [...draft.sections];
  [sections[at], sections[to]] = [sections[to]!, sections[at]!];
  return { ...draft, sections };
}

/** What "Save format" sends, every text clipped to its limit. */
export function format_save_args(draft: FormatDraft) {
  return {
    ...(draft.formatId === null ? {} : { formatId: draft.formatId }),
    name: draft.name.slice(0, FORMAT_LIMITS.name),
    description: draft.description.slice(0, FORMAT_LIMITS.description),
    sections: draft.sections.slice(0, FORMAT_LIMITS.sections).map((s) => {
      const hint = s.hint.trim().slice(0, FORMAT_LIMITS.hint);
      const options = s.options
        .split('\n')
        .map((o) => o.trim().slice(0, FORMAT_LIMITS.option))
        .filter((o) => o !== '')
        .slice(0, FORMAT_LIMITS.options);
      return {
        id: s.id || section_id(s.label),
        label: s.label.slice(0, FORMAT_LIMITS.label),
        kind: s.kind,
        required: s.required,
        ...(hint === '' ? {} : { hint }),
        ...(s.kind === 'select' ? { options } : {}),
      };
    }),
  };
}

/**
 * The formats a report may switch to: those offered, and its own one when it is no longer offered,
 * named "{name} (archived)".
 */
export function format_choices(offered: readonly ReportFormat[], currentId: string | null, currentName: string): readonly { readonly value: string; readonly label: string }[] {
  const choices = offered.map((f) => ({ value: f.id, label: f.name }));
  if (currentId === null || offered.some((f) => f.id === currentId)) return choices;
  return [...choices, { value: currentId, label: `${currentName} (archived)` }];
}
