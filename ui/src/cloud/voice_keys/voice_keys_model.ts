import { fields, list } from '../../common/record_values';

export interface VoiceKeyProvider {
  readonly id: string;
  readonly label: string;
  readonly saved: { readonly last4: string | null; readonly updatedByName: string; readonly updatedAt: number | null; readonly model: string | null } | null;
  readonly siteKey: boolean;
}

export interface VoiceKeySettings {
  readonly available: boolean;
  readonly message: string;
  readonly canManage: boolean;
  readonly canSave: boolean;
  readonly saveBlockedMessage: string;
  readonly organization: boolean;
  readonly providers: readonly VoiceKeyProvider[];
  readonly siteElevenlabsModel: string | null;
  readonly elevenlabsModels: readonly { readonly id: string; readonly label: string }[];
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

export function read_voice_key_settings(answer: unknown): VoiceKeySettings {
  const record = fields(answer) ?? {};
  return {
    available: record.available === true,
    message: text(record.message),
    canManage: record.canManage === true,
    canSave: record.canSave === true,
    saveBlockedMessage: text(record.saveBlockedMessage),
    organization: record.kind === 'org',
    providers: list(record.providers).flatMap((entry) => {
      const provider = fields(entry);
      if (provider === null || typeof provider.id !== 'string' || provider.id === '') return [];
      const saved = fields(provider.saved);
      const last4 = typeof saved?.last4 === 'string' && /^[A-Za-z0-9]{1,4}$/.test(saved.last4) ? saved.last4 : null;
      return [
        {
          id: provider.id,
          label: text(provider.label) || provider.id,
          saved: saved === null ? null : { last4, updatedByName: text(saved.updatedByName), updatedAt: typeof saved.updatedAt === 'number' ? saved.updatedAt : null, model: typeof saved.model === 'string' ? saved.model : null },
          siteKey: provider.siteKey === true,
        },
      ];
    }),
    siteElevenlabsModel: typeof record.siteElevenlabsModel === 'string' && record.siteElevenlabsModel !== '' ? record.siteElevenlabsModel : null,
    elevenlabsModels: list(record.elevenlabsModels).flatMap((entry) => {
      const model = fields(entry);
      return model !== null && typeof model.id === 'string' ? [{ id: model.id, label: text(model.label) || model.id }] : [];
    }),
  };
}

/** Which key a provider uses: the library's own (with its last four characters), the site's, or none. */
export function key_source_text(provider: VoiceKeyProvider): string {
  if (provider.saved !== null) return `Uses this library's key${provider.saved.last4 === null ? '' : ` •••• ${provider.saved.last4}`}.`;
  return provider.siteKey ? "Uses Vantorix's key (the monthly minutes apply)." : "No key: this provider isn't offered.";
}

/** Why the person may not change the keys, or null when they may. */
export function rights_text(settings: VoiceKeySettings): string | null {
  if (!settings.canManage) return settings.organization ? 'Only an organization admin can change these keys.' : "Only the library's owner can change these keys.";
  return settings.canSave ? null : settings.saveBlockedMessage || null;
}

const PROVIDER_NAMES: Readonly<Record<string, string>> = { xai: 'xAI', elevenlabs: 'ElevenLabs' };
const KEY_PAGES: Readonly<Record<string, string>> = { xai: 'https://console.x.ai/', elevenlabs: 'https://elevenlabs.io/app/settings/api-keys' };

export const key_placeholder = (provider: string) => `Paste your ${PROVIDER_NAMES[provider] ?? provider} API key`;
export const key_page = (provider: string): string | null => KEY_PAGES[provider] ?? null;

/**
 * The sentence of a failed save: the backend's own, unless it repeats the key (a key never
 * reaches a notice), else the fallback.
 */
export function key_failure_text(backendText: string, key: string, fallback: string): string {
  return key !== '' && backendText.includes(key) ? fallback : backendText;
}

/** What a successful save found: "{message} {n} voices found." */
export function saved_voices_text(reply: unknown): string {
  const record = fields(reply) ?? {};
  const voices = Array.isArray(record.voices) ? record.voices.length : typeof record.voices === 'number' ? record.voices : 0;
  return `${text(record.message)} ${voices} voices found.`.trim();
}
