// The Admin settings screen's records and rules: what each section reads from its query and what
// its buttons send. Every query answers null to a caller who is not an installation admin.
import { AREA_TABLE, LEVELS, type AccessLevel, type Area } from '../../common/agent_areas';
import { count, fields, list, non_empty_text, read_records, text, type Fields } from '../../common/record_values';

export interface Provider {
  readonly id: string;
  readonly label: string;
  readonly configured: boolean;
  readonly keyEnv: string;
  readonly maxBytes: number | null;
  readonly defaultModel: string;
  readonly models: readonly string[];
}

export interface XaiOptions {
  readonly language: string;
  readonly format: boolean;
  readonly fillerWords: boolean;
}

export interface TranscriptionSettings {
  readonly saved: { readonly provider: string; readonly model: string; readonly xai: XaiOptions | null } | null;
  readonly updatedAt: number | null;
  readonly providers: readonly Provider[];
  readonly envEffective: { readonly provider: string; readonly label: string; readonly model: string } | null;
  readonly effective: { readonly label: string; readonly model: string } | null;
}

function read_xai(value: unknown): XaiOptions | null {
  const xai = fields(value);
  if (xai === null) return null;
  return { language: text(xai.language) ?? '', format: xai.format === true, fillerWords: xai.fillerWords !== false };
}

function read_label_model(value: unknown) {
  const entry = fields(value);
  const label = non_empty_text(entry?.label);
  return entry === null || label === null ? null : { label, model: text(entry.model) ?? '' };
}

/** The `adminSettings:transcription` reply; null for a caller who is no admin. */
export function read_transcription(value: unknown): TranscriptionSettings | null {
  const reply = fields(value);
  if (reply === null) return null;
  const saved = fields(reply.saved);
  const env = fields(reply.envEffective);
  const envLabel = read_label_model(env);
  return {
    saved: saved === null || non_empty_text(saved.provider) === null ? null : { provider: String(saved.provider), model: text(saved.model) ?? '', xai: read_xai(saved.xai) },
    updatedAt: count(reply.updatedAt),
    providers: read_records(reply.providers, (entry: Fields) => {
      const id = non_empty_text(entry.id);
      if (id === null) return null;
      return {
        id,
        label: non_empty_text(entry.label) ?? id,
        configured: entry.configured === true,
        keyEnv: text(entry.keyEnv) ?? '',
        maxBytes: count(entry.maxBytes),
        defaultModel: text(entry.defaultModel) ?? '',
        models: list(entry.models).filter((m): m is string => typeof m === 'string'),
      };
    }),
    envEffective: env === null || envLabel === null ? null : { provider: text(env.provider) ?? '', ...envLabel },
    effective: read_label_model(reply.effective),
  };
}

export const label_and_model = (entry: { readonly label: string; readonly model: string } | null): string =>
  entry === null ? 'Off' : entry.model === '' ? entry.label : `${entry.label} · ${entry.model}`;

export interface TranscriptionForm {
  /** `env`, `none` or a provider's id. */
  readonly provider: string;
  readonly model: string;
  readonly xai: XaiOptions;
}

/** What "Save" sends: the model only for a real provider, xAI's options only for xAI, "format" only with a language. */
export function transcription_save_args(form: TranscriptionForm): Record<string, unknown> {
  const real = form.provider !== 'env' && form.provider !== 'none';
  const model = form.model.trim();
  const language = form.xai.language.trim();
  return {
    provider: form.provider,
    ...(real && model !== '' ? { model } : {}),
    ...(form.provider === 'xai' ? { xai: { ...(language === '' ? {} : { language, format: form.xai.format }), fillerWords: form.xai.fillerWords } } : {}),
  };
}

/** The limits' rows: every area but guides and docs when the interface has those off. */
export function limit_areas(flags: { readonly sop: boolean; readonly docs: boolean }) {
  return AREA_TABLE.filter((entry) => (entry.area !== 'sops' || flags.sop) && (entry.area !== 'docs' || flags.docs));
}

/** The saved limits, an area without one at "edit" (no limit). */
export function read_limits(value: unknown): { readonly cap: Readonly<Record<Area, AccessLevel>>; readonly updatedAt: number | null } | null {
  const reply = fields(value);
  if (reply === null) return null;
  const cap = fields(reply.cap) ?? {};
  return {
    cap: Object.fromEntries(AREA_TABLE.map(({ area }) => [area, LEVELS.find((level) => level === cap[area]) ?? 'edit'])) as Record<Area, AccessLevel>,
    updatedAt: count(reply.updatedAt),
  };
}

/** The GIPHY section's state line. */
export function giphy_state(value: unknown): string {
  const reply = fields(value);
  const last4 = text(reply?.last4) ?? '';
  if (reply?.source === 'saved') return `On: a saved key ending in ${last4}.`;
  if (reply?.source === 'env') return `On: GIPHY_API_KEY from the Convex environment (ending in ${last4}).`;
  return 'Off: no key. GIF search is hidden; uploading GIFs still works.';
}

export interface OwnSite {
  readonly id: string;
  readonly name: string;
  readonly publicKey: string;
  readonly enabled: boolean;
  readonly origins: readonly string[];
  readonly inThisLibrary: boolean;
}

export interface BugCapture {
  readonly linksEnabled: boolean;
  readonly own: OwnSite | null;
  readonly sites: readonly { readonly id: string; readonly name: string; readonly origins: readonly string[]; readonly enabled: boolean }[];
}

const origins_of = (value: unknown) => list(value).filter((o): o is string => typeof o === 'string');

export function read_bug_capture(value: unknown): BugCapture | null {
  const reply = fields(value);
  if (reply === null) return null;
  const own = fields(reply.own);
  const ownId = non_empty_text(own?.id);
  return {
    linksEnabled: reply.linksEnabled === true,
    own:
      own === null || ownId === null
        ? null
        : { id: ownId, name: text(own.name) ?? '', publicKey: text(own.publicKey) ?? '', enabled: own.enabled !== false, origins: origins_of(own.origins), inThisLibrary: own.inThisLibrary !== false },
    sites: read_records(reply.sites, (entry: Fields) => {
      const id = non_empty_text(entry.id);
      return id === null ? null : { id, name: text(entry.name) ?? '', origins: origins_of(entry.origins), enabled: entry.enabled !== false };
    }),
  };
}

/** The own bug reports' state line, and the warning when the chosen site does not list this site's origin. */
export function bug_capture_lines(capture: BugCapture, snippetKey: string, publicOrigin: string): { readonly state: string; readonly warning: string | null } {
  const own = capture.own;
  if (own === null) {
    return {
      state: snippetKey !== '' ? 'On: the key from NEXT_PUBLIC_CAPTURE_SNIPPET_KEY. Choose a site here to manage it without a redeploy.' : 'Off. Choose one of your capture sites, or create one for this site.',
      warning: null,
    };
  }
  if (!own.enabled) return { state: `The chosen site, ${own.name}, is turned off, so Report a bug is hidden.`, warning: null };
  const key = own.publicKey.length > 11 ? `${own.publicKey.slice(0, 7)}…${own.publicKey.slice(-4)}` : own.publicKey;
  const origin = publicOrigin.replace(/\/+$/, '');
  const listed = own.origins.some((o) => o.replace(/\/+$/, '') === origin);
  return {
    state: `On: ${own.name} (${key}).`,
    warning: listed ? null : `${own.name} doesn't list ${origin}, so reports from here are refused. Add it to the site's allowed origins in Links → Settings → Sites.`,
  };
}

export const NO_SITE = 'none';

/** The capture-site choices: none, the chosen site of another library, this library's sites. */
export function capture_site_options(capture: BugCapture, snippetKey: string): { readonly value: string; readonly label: string }[] {
  const own = capture.own;
  return [
    { value: NO_SITE, label: snippetKey !== '' ? 'None (use NEXT_PUBLIC_CAPTURE_SNIPPET_KEY)' : 'None (Report a bug off)' },
    ...(own !== null && !own.inThisLibrary ? [{ value: own.id, label: `${own.name} (another library)` }] : []),
    ...capture.sites.map((site) => ({ value: site.id, label: `${site.name}${site.origins[0] === undefined ? '' : ` · ${site.origins[0]}`}${site.enabled ? '' : ' (off)'}` })),
  ];
}

export const LEAD_EVENTS = [
  { key: 'demo_verified', label: 'Entered' },
  { key: 'sample_opened', label: 'Opened the sample' },
  { key: 'recording_saved', label: 'Recorded' },
  { key: 'export_completed', label: 'Exported' },
  { key: 'purchase_clicked', label: 'Clicked pricing' },
] as const;

export type KivvelStatus = 'synced' | 'pending' | 'failed' | 'not_configured';
export const KIVVEL_CHIPS: Readonly<Record<KivvelStatus, string>> = { synced: 'In Kivvel', pending: 'Sending…', failed: 'Kivvel failed', not_configured: 'Kivvel not set up' };

export interface Lead {
  readonly id: string;
  readonly name: string;
  readonly email: string;
  readonly marketingConsent: boolean;
  readonly firstVerifiedAt: number | null;
  readonly country: string | null;
  readonly source: string | null;
  readonly events7d: number;
  readonly kivvelStatus: KivvelStatus;
  readonly kivvelError: string | null;
}

export interface LeadsOverview {
  readonly leads: readonly Lead[];
  readonly kivvelConfigured: boolean;
  readonly counters: readonly string[];
  readonly aiToday: string;
}

export function read_leads(value: unknown): LeadsOverview | null {
  const reply = fields(value);
  if (reply === null) return null;
  const events = fields(reply.events7d) ?? {};
  const ai = fields(reply.aiToday) ?? {};
  return {
    leads: read_records(reply.leads, (entry: Fields) => {
      const id = non_empty_text(entry.id);
      if (id === null) return null;
      return {
        id,
        name: text(entry.name) ?? '',
        email: text(entry.email) ?? '',
        marketingConsent: entry.marketingConsent === true,
        firstVerifiedAt: count(entry.firstVerifiedAt),
        country: non_empty_text(entry.country),
        source: non_empty_text(entry.source),
        events7d: count(entry.events7d) ?? 0,
        kivvelStatus: (['synced', 'pending', 'failed', 'not_configured'] as const).find((s) => s === entry.kivvelStatus) ?? 'not_configured',
        kivvelError: non_empty_text(entry.kivvelError),
      };
    }),
    kivvelConfigured: reply.kivvelConfigured === true,
    counters: LEAD_EVENTS.map((event) => `${count(events[event.key]) ?? 0} ${event.label} · 7 days`),
    aiToday: `AI today: ${count(ai.transcription) ?? 0} transcripts, ${count(ai.generation) ?? 0} generations`,
  };
}
