import { X } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import type { Languages } from '../../common/docs/help_centre';
import { language_display_name, normalize_language_code } from '../../common/docs/language_codes';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { Switch } from '../../common/ui/switch';

const MAX_OTHERS = 11;

/** Adds a language code to the others: normalised, never the default language, never twice, at most 11. */
export function add_language(languages: Languages, typed: string): Languages | string {
  const code = normalize_language_code(typed);
  if (code === null) return 'Use a language code such as fr, de or pt-BR.';
  if (code === languages.defaultLang || languages.others.includes(code) || languages.others.length >= MAX_OTHERS) return languages;
  return { ...languages, others: [...languages.others, code] };
}

/** The help centre's languages: on or off, the articles' own language and the others offered. */
export function LanguagesCard({ configured, languages }: { readonly configured: boolean; readonly languages: Languages }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [value, setValue] = useState(languages);
  const [typed, setTyped] = useState('');
  const [problem, setProblem] = useState<string | null>(null);
  const changed = JSON.stringify(value) !== JSON.stringify(languages);
  const add = () => {
    const next = add_language(value, typed);
    if (typeof next === 'string') return setProblem(next);
    setProblem(null);
    setTyped('');
    setValue(next);
  };
  return (
    <section className="flex flex-col gap-4 rounded-xl border border-line bg-surface p-5 shadow-xs" data-languages>
      <div>
        <h3 className="text-base font-semibold text-fg">Languages</h3>
        <p className="text-xs text-fg-subtle">
          Offer the same articles in more languages. Each language gets its own web address and a switcher; anything not translated yet shows in the default language.
        </p>
      </div>
      {!configured && <p className="text-xs text-fg-subtle">Save the site settings first.</p>}
      <Switch label="More languages" checked={value.enabled} disabled={!configured} onChange={(enabled) => setValue((v) => ({ ...v, enabled }))} />
      <p className="text-sm text-fg">Articles are written in {language_display_name(value.defaultLang)}</p>
      <div className="flex flex-wrap gap-2">
        {value.others.map((code) => (
          <span key={code} className="flex items-center gap-1 rounded-full bg-surface-sunken py-0.5 pr-1 pl-2.5 text-xs text-fg">
            {language_display_name(code)}
            <button type="button" aria-label={`Remove ${language_display_name(code)}`} className="rounded-full p-0.5 hover:bg-surface-hover" onClick={() => setValue((v) => ({ ...v, others: v.others.filter((c) => c !== code) }))}>
              <X className="size-3" />
            </button>
          </span>
        ))}
      </div>
      <form
        className="flex items-end gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          add();
        }}
      >
        <Field label="Add a language" error={problem ?? undefined} className="flex-1">
          <Input placeholder="fr" disabled={!configured} value={typed} onChange={(event) => setTyped(event.target.value)} />
        </Field>
        <Button type="submit" disabled={!configured || typed.trim() === ''}>
          Add
        </Button>
      </form>
      <div className="flex justify-end">
        <Button
          variant="primary"
          disabled={!configured || !changed || runner.busy}
          onClick={() => void runner.run(() => client.mutation('kbTranslate:saveLanguages', { enabled: value.enabled, defaultLang: value.defaultLang, others: [...value.others] }), 'Languages saved', () => 'The languages could not be saved.')}
        >
          Save languages
        </Button>
      </div>
    </section>
  );
}
