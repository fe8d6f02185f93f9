import { ExternalLink } from 'lucide-react';
import { type FormEvent, useState } from 'react';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { backend_error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Input } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { SettingsHeading } from '../../common/ui/settings_section';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import type { BackendClient } from '../../common/cloud/backend_client';
import { key_failure_text, key_page, key_placeholder, key_source_text, read_voice_key_settings, rights_text, saved_voices_text, type VoiceKeyProvider, type VoiceKeySettings } from './voice_keys_model';

const SIGNED_OUT = 'Sign in to Vantorix (Settings → Account) to see or change your library\'s AI voice keys.';
const NOT_ON_SITE = "Your Vantorix site doesn't have AI voice keys yet. It needs the update that adds them.";
const INTRO =
  "Keys for AI voiceover in the editor. With this library's own key, a provider uses it and Vantorix's monthly minutes don't apply. Without one, the provider uses Vantorix's key when the site shares it. Keys are encrypted and never shown again.";
const ELEVENLABS = 'elevenlabs';

const missing_functions = (error: unknown) => error instanceof Error && /Could not find public function/.test(error.message);

/** The library's keys of the AI voice providers: which key each uses, and, for those who may, saving, replacing and removing one. */
export function VoiceKeysSection() {
  const cloud = useCloud();
  const client = backend_ready(cloud) ? cloud.client : null;
  const query = useOptionalQuery(client, 'aiVoiceKeys:settings');
  return (
    <>
      <SettingsHeading title="AI voice" note={INTRO} />
      <div className="flex flex-col gap-4 border-t border-line px-5 py-4" data-voice-keys>
        {client === null ? (
          <p className="text-sm text-fg-subtle">{SIGNED_OUT}</p>
        ) : query.status === 'pending' ? (
          <Spinner label="Loading the AI voice keys" />
        ) : query.status === 'failed' ? (
          <p className="text-sm text-fg-subtle">{missing_functions(query.error) ? NOT_ON_SITE : backend_error_text(query.error, "Couldn't load the AI voice keys.")}</p>
        ) : (
          <VoiceKeys client={client} settings={read_voice_key_settings(query.answer)} />
        )}
      </div>
    </>
  );
}

function VoiceKeys({ client, settings }: { readonly client: BackendClient; readonly settings: VoiceKeySettings }) {
  if (!settings.available) return <p className="text-sm text-fg-subtle">{settings.message}</p>;
  const refusal = rights_text(settings);
  return (
    <>
      {refusal !== null && <p className="rounded-md bg-surface-sunken px-3 py-2 text-sm text-fg-muted">{refusal}</p>}
      <ul className="flex flex-col divide-y divide-line">
        {settings.providers.map((provider) => (
          <ProviderKey key={provider.id} client={client} provider={provider} settings={settings} mayChange={refusal === null} />
        ))}
      </ul>
    </>
  );
}

function ProviderKey({ client, provider, settings, mayChange }: { readonly client: BackendClient; readonly provider: VoiceKeyProvider; readonly settings: VoiceKeySettings; readonly mayChange: boolean }) {
  const { host } = useCloud();
  // The key lives in this field alone until it is sent; nothing else keeps it.
  const [key, setKey] = useState('');
  const [model, setModel] = useState(settings.siteElevenlabsModel ?? settings.elevenlabsModels[0]?.id ?? '');
  const [busy, setBusy] = useState(false);
  const page = key_page(provider.id);
  const withModel = provider.id === ELEVENLABS && settings.elevenlabsModels.length > 0;
  const run = async (call: () => Promise<unknown>, done: (reply: unknown) => void, fallback: string, sent = '') => {
    setBusy(true);
    try {
      done(await call());
    } catch (error) {
      toast.error(key_failure_text(backend_error_text(error, fallback), sent, fallback));
    } finally {
      setBusy(false);
    }
  };
  const save = (event: FormEvent) => {
    event.preventDefault();
    const apiKey = key.trim();
    if (apiKey === '' || busy) return;
    const args = { provider: provider.id, apiKey, ...(withModel && provider.saved === null && model !== '' ? { model } : {}) };
    void run(
      () => client.action('aiVoiceKeys:save', args),
      (reply) => {
        setKey('');
        toast.success(`${provider.label} key saved.`, { description: saved_voices_text(reply) });
      },
      "Couldn't save the key.",
      apiKey,
    );
  };
  const models = settings.elevenlabsModels.map((one) => ({ value: one.id, label: one.label }));
  return (
    <li className="flex flex-col gap-2 py-3" data-voice-provider={provider.id}>
      <div className="flex items-center gap-3">
        <span className="flex-1 text-sm font-medium text-fg">{provider.label}</span>
        {page !== null && (
          <Button size="xs" variant="ghost" onClick={() => void host.openUrl(page).catch(() => undefined)}>
            <ExternalLink />
            Get a key
          </Button>
        )}
      </div>
      <p className="text-xs text-fg-muted">{key_source_text(provider)}</p>
      {provider.saved !== null && provider.saved.updatedByName !== '' && provider.saved.updatedAt !== null && (
        <p className="text-xs text-fg-subtle">
          Saved by {provider.saved.updatedByName} on {new Intl.DateTimeFormat(undefined, { dateStyle: 'medium' }).format(provider.saved.updatedAt)}.
        </p>
      )}
      {mayChange && (
        <form onSubmit={save} className="flex items-center gap-2">
          <Input
            type="password"
            aria-label={provider.saved === null ? 'API key' : 'Replace the key'}
            placeholder={key_placeholder(provider.id)}
            autoComplete="off"
            spellCheck={false}
            value={key}
            onChange={(event) => setKey(event.target.value)}
            className="flex-1"
          />
          {withModel && provider.saved === null && <Select aria-label="Model" className="w-44" value={model} options={models} onValueChange={setModel} />}
          <Button type="submit" variant="primary" size="sm" disabled={busy || key.trim() === ''}>
            {provider.saved === null ? 'Save' : 'Replace'}
          </Button>
          {provider.saved !== null && (
            <Button size="sm" disabled={busy} onClick={() => void run(() => client.mutation('aiVoiceKeys:remove', { provider: provider.id }), () => toast.success(`${provider.label} key removed.`), "Couldn't remove the key.")}>
              Remove
            </Button>
          )}
        </form>
      )}
      {mayChange && withModel && provider.saved !== null && (
        <Select
          aria-label="Model"
          className="w-56"
          disabled={busy}
          value={provider.saved.model ?? settings.siteElevenlabsModel ?? ''}
          options={models}
          onValueChange={(next) => void run(() => client.mutation('aiVoiceKeys:setModel', { model: next }), () => toast.success('ElevenLabs model saved.'), "Couldn't change the model.")}
        />
      )}
    </li>
  );
}
