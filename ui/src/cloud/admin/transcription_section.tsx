import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { fields } from '../../common/record_values';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { Switch } from '../../common/ui/switch';
import { AdminCard, saved_at } from './admin_card';
import { label_and_model, transcription_save_args, type TranscriptionForm, type TranscriptionSettings } from './admin_model';

const SAVE_FAILED = 'Could not save settings. Try again later.';

function initial_form(settings: TranscriptionSettings): TranscriptionForm {
  const xai = settings.saved?.xai;
  return { provider: settings.saved?.provider ?? 'env', model: settings.saved?.model ?? '', xai: { language: xai?.language ?? '', format: xai?.format ?? false, fillerWords: xai?.fillerWords ?? true } };
}

/** "Transcription": which provider transcribes new recordings and retries. */
export function TranscriptionSection({ settings }: { readonly settings: TranscriptionSettings }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [form, setForm] = useState(() => initial_form(settings));
  const provider = settings.providers.find((p) => p.id === form.provider) ?? null;
  const env = settings.envEffective;
  const options = [
    { value: 'env', label: env === null ? 'Environment default (off)' : `Environment default (${label_and_model(env)})` },
    ...settings.providers.map((p) => ({ value: p.id, label: p.configured ? p.label : `${p.label} — key not set` })),
    { value: 'none', label: 'Off — do not transcribe new recordings' },
  ];
  const setXai = (change: Partial<TranscriptionForm['xai']>) => setForm((f) => ({ ...f, xai: { ...f.xai, ...change } }));
  const save = () =>
    runner.run(
      () => client.mutation('adminSettings:saveTranscription', transcription_save_args(form)),
      (answer) => {
        const effective = fields(answer);
        return effective === null ? 'Transcription is off' : `New recordings use ${label_and_model({ label: String(effective.label ?? ''), model: String(effective.model ?? '') })}`;
      },
      () => SAVE_FAILED,
    );
  return (
    <AdminCard id="transcription" title="Transcription" note="Choose which provider transcribes new recordings and retries." aside={<Badge tone={settings.effective === null ? 'neutral' : 'success'}>{label_and_model(settings.effective)}</Badge>}>
      <div className="grid grid-cols-2 gap-3">
        {settings.providers.map((p) => (
          <div key={p.id} className="flex flex-col gap-1 rounded-lg border border-line px-3 py-2.5" data-provider={p.id}>
            <span className="flex items-center justify-between gap-2">
              <span className="text-sm font-medium text-fg">{p.label}</span>
              <Badge tone={p.configured ? 'success' : 'neutral'}>{p.configured ? 'Key set' : 'No key'}</Badge>
            </span>
            <span className="text-xs text-fg-subtle">
              {p.keyEnv}
              {p.maxBytes === null ? '' : ` · up to ${Math.round(p.maxBytes / 1_048_576)} MB`}
            </span>
          </div>
        ))}
      </div>
      <Field label="Provider">
        <Select
          value={form.provider}
          onValueChange={(value) => {
            if (value === 'env' || value === 'none' || settings.providers.find((p) => p.id === value)?.configured) setForm((f) => ({ ...f, provider: value, model: '' }));
          }}
          options={options}
        />
      </Field>
      {provider !== null && (
        <Field label="Model" hint={`Leave empty for ${provider.defaultModel}.`}>
          <Input list={`models-${provider.id}`} placeholder={provider.defaultModel} value={form.model} onChange={(event) => setForm((f) => ({ ...f, model: event.target.value }))} />
        </Field>
      )}
      {provider !== null && (
        <datalist id={`models-${provider.id}`}>
          {provider.models.map((model) => (
            <option key={model} value={model} />
          ))}
        </datalist>
      )}
      {form.provider === 'xai' && (
        <div className="flex flex-col gap-3 rounded-lg bg-surface-sunken/60 p-3">
          <Field label="Language" hint="A code such as en or es-mx.">
            <Input placeholder="Detect automatically" value={form.xai.language} onChange={(event) => setXai({ language: event.target.value, ...(event.target.value.trim() === '' ? { format: false } : {}) })} />
          </Field>
          <Switch label="Format text" description="Writes numbers and currency as digits. Needs a language." checked={form.xai.format} disabled={form.xai.language.trim() === ''} onChange={(format) => setXai({ format })} />
          <Switch label="Keep filler words" description="Keeps “um” and “uh” so transcript editing can remove them." checked={form.xai.fillerWords} onChange={(fillerWords) => setXai({ fillerWords })} />
        </div>
      )}
      {form.provider === 'env' && env?.provider === 'xai' && (
        <p className="text-xs text-fg-subtle">The environment default uses xAI with automatic language detection and filler words kept. Choose xAI above to change its options.</p>
      )}
      <div className="flex items-center justify-between gap-3">
        <p className="text-xs text-fg-subtle">
          {settings.updatedAt === null || settings.saved === null ? 'Nothing saved: the Convex environment decides.' : `Saved ${saved_at(settings.updatedAt)}.`} Existing transcripts are not changed.
        </p>
        <div className="flex gap-2">
          {settings.saved !== null && (
            <Button
              disabled={runner.busy}
              onClick={() => void runner.run(() => client.mutation('adminSettings:resetTranscription', {}), 'Transcription follows the Convex environment again', () => SAVE_FAILED)}
            >
              Use environment default
            </Button>
          )}
          <Button variant="primary" disabled={runner.busy} onClick={() => void save()}>
            Save
          </Button>
        </div>
      </div>
    </AdminCard>
  );
}
