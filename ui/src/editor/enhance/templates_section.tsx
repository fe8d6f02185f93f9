import { Save } from 'lucide-react';
import { type FormEvent, useState } from 'react';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { PanelSection } from '../panels/panel_frame';
import { type BrandTemplate, BUILT_IN_TEMPLATES, DEFAULT_TEMPLATE_NAME } from './templates_model';

export interface TemplatesSectionProps {
  readonly saved: readonly BrandTemplate[];
  readonly onApply: (template: BrandTemplate) => void;
  /** Saves the edit's look under a name; null while signed out, when nothing can be saved. */
  readonly onSave: ((name: string) => Promise<boolean>) | null;
  readonly busy: boolean;
}

/** The built-in and saved branded templates to apply, and saving the edit's own look as one. */
export function TemplatesSection({ saved, onApply, onSave, busy }: TemplatesSectionProps) {
  const [name, setName] = useState(DEFAULT_TEMPLATE_NAME);
  const [naming, setNaming] = useState(false);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (onSave === null || name.trim() === '') return;
    void onSave(name).then((done) => done && setNaming(false));
  };
  return (
    <PanelSection title="Branded templates">
      <ul className="flex flex-col divide-y divide-line rounded-md border border-line" aria-label="Branded templates">
        {[...BUILT_IN_TEMPLATES, ...saved].map((template) => (
          <li key={template.templateId ?? template.name} className="flex items-center gap-2.5 px-2.5 py-2" data-template={template.name}>
            <span className="flex h-7 w-11 shrink-0 items-center justify-center rounded-sm border border-line" style={{ background: template.background }} aria-hidden>
              <span className="h-4 w-7 bg-fg-subtle/50" style={{ borderRadius: Math.min(6, template.screenRadius / 4) }} />
            </span>
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate text-sm font-medium text-fg">{template.name}</span>
              <span className="truncate text-2xs text-fg-subtle">{template.templateId === undefined ? 'Built in' : 'Saved on Vantorix'}</span>
            </span>
            <Button size="xs" disabled={busy} onClick={() => onApply(template)}>
              Apply
            </Button>
          </li>
        ))}
      </ul>
      {onSave !== null &&
        (naming ? (
          <form className="flex items-end gap-2" onSubmit={submit}>
            <Field label="Template name" className="flex-1">
              <Input value={name} onChange={(event) => setName(event.target.value)} autoFocus />
            </Field>
            <Button type="submit" size="sm" variant="primary" disabled={busy || name.trim() === ''}>
              Save
            </Button>
          </form>
        ) : (
          <Button size="sm" className="self-start" disabled={busy} onClick={() => setNaming(true)}>
            <Save />
            Save current as template
          </Button>
        ))}
    </PanelSection>
  );
}
