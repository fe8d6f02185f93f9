import { describe, expect, it } from 'vitest';
import { add_section, format_draft, format_save_args, move_section, read_formats, relabel, sections_line, STANDARD_SECTIONS, type FormatDraft } from './report_formats';

const standard = read_formats({ formats: [{ id: 'default', name: 'Standard bug report', sections: STANDARD_SECTIONS, builtIn: true, isDefault: true }, { _id: 'f2', sections: [{ label: 'no id' }] }], canEditFormats: true });

describe('report formats', () => {
  it('reads the formats and lists a card’s sections with required ones marked', () => {
    expect(standard.canEditFormats).toBe(true);
    expect(standard.formats.map((f) => [f.id, f.name, f.sections.length])).toEqual([
      ['default', 'Standard bug report', 6],
      ['f2', 'Bug report', 0],
    ]);
    expect(sections_line(standard.formats[0]!)).toBe('Summary* · Environment · Steps to reproduce* · Expected result · Actual result* · Severity');
    expect(read_formats(null)).toEqual({ formats: [], canEditFormats: false });
  });

  it('starts a new format from the standard sections and a copy of a built-in one under its own name', () => {
    expect(format_draft(null)).toMatchObject({ formatId: null, name: 'Bug report' });
    expect(format_draft(null).sections.map((s) => s.id)).toEqual(STANDARD_SECTIONS.map((s) => s.id));
    expect(format_draft({ format: standard.formats[0]!, as: 'copy' })).toMatchObject({ formatId: null, name: 'Standard bug report (copy)' });
    expect(format_draft({ format: standard.formats[0]!, as: 'edit' }).formatId).toBe('default');
  });

  it('gives an added section the next field id, then the id of its label; a section the format had keeps its id', () => {
    const added = add_section(format_draft(null));
    const fresh = added.sections.at(-1)!;
    expect([fresh.id, fresh.label, fresh.kind]).toEqual(['field_7', 'New field', 'short_text']);
    expect(relabel(fresh, '2. Steps taken').id).toBe('field_2_steps_taken');
    // Decomposed, the accent is a character of its own, outside a to z.
    expect(relabel(fresh, 'Écran utilisé').id).toBe('e_cran_utilise');
    expect(relabel(added.sections[0]!, 'What broke').id).toBe('summary');
    const full: FormatDraft = Array.from({ length: 40 }).reduce<FormatDraft>((d) => add_section(d), format_draft(null));
    expect(full.sections).toHaveLength(30);
  });

  it('moves sections within the list and leaves the ends where they are', () => {
    const draft = format_draft(null);
    const [first, second] = draft.sections;
    expect(move_section(draft, first!.key, 1).sections.slice(0, 2).map((s) => s.id)).toEqual([second!.id, first!.id]);
    expect(move_section(draft, first!.key, -1)).toBe(draft);
    expect(move_section(draft, draft.sections.at(-1)!.key, 1)).toBe(draft);
  });

  it('sends trimmed hints only when set, and options only of choices, non-blank and clipped', () => {
    const draft: FormatDraft = {
      formatId: 'f2',
      name: 'N'.repeat(90),
      description: '',
      sections: [
        { key: 1, id: 'severity', isNew: false, label: 'Severity', kind: 'select', required: false, hint: '   ', options: ` High \n\n${'x'.repeat(70)}\n${Array.from({ length: 25 }, (_, i) => `o${i}`).join('\n')}` },
        { key: 2, id: 'notes', isNew: false, label: 'Notes', kind: 'text', required: true, hint: ' Say more ', options: 'ignored' },
      ],
    };
    const args = format_save_args(draft);
    expect(args.formatId).toBe('f2');
    expect(args.name).toHaveLength(80);
    const [severity, notes] = args.sections;
    expect(severity).toEqual({ id: 'severity', label: 'Severity', kind: 'select', required: false, options: ['High', 'x'.repeat(60), ...Array.from({ length: 18 }, (_, i) => `o${i}`)] });
    expect(notes).toEqual({ id: 'notes', label: 'Notes', kind: 'text', required: true, hint: 'Say more' });
    expect('formatId' in format_save_args(format_draft(null))).toBe(false);
  });
});
