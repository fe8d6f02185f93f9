/**
 * The interface's build-time configuration: the brand colour, two optional values a build may
 * supply and the feature flags. Built once from the build's values (ui/.env.production sets the
 * shipped build's); nothing changes it at run time.
 */

/** The build's values by name; anything not a text counts as unset. */
export type BuildValues = Readonly<Record<string, unknown>>;

const DEFAULT_BRAND_COLOR = '#2563eb';

// A publishable snippet key: "pk_" and 8 to 128 characters of A-Z, a-z, 0-9, "_" and "-".
const SNIPPET_KEY = /^pk_[A-Za-z0-9_-]{8,128}$/;

/** An unset or empty value gives the default; any other is on unless it reads "false" in any case. */
export function read_flag(value: string | undefined, fallback: boolean = true): boolean {
  if (value === undefined || value === '') return fallback;
  return value.toLowerCase() !== 'false';
}

/** Off for "false", "0" and "off" (trimmed, any case); on for anything else, unset included. */
export function read_lenient_flag(value: string | undefined): boolean {
  const word = (value ?? '').trim().toLowerCase();
  return word !== 'false' && word !== '0' && word !== 'off';
}

/** On unless exactly "false": no trimming, no case folding. */
function read_exact_false_flag(value: string | undefined): boolean {
  return value !== 'false';
}

type Reader = (value: string | undefined) => boolean;

const on: Reader = (value) => read_flag(value);
const off: Reader = (value) => read_flag(value, false);

// One row per flag: its key, the build value it reads and its reader.
const FLAGS = [
  ['agencyWorkflows', 'NEXT_PUBLIC_FEATURE_AGENCY_WORKFLOWS', read_exact_false_flag],
  ['reviews', 'NEXT_PUBLIC_FEATURE_REVIEWS', on],
  ['automaticTasks', 'NEXT_PUBLIC_FEATURE_AUTOMATIC_TASKS', on],
  ['cameraLayouts', 'NEXT_PUBLIC_FEATURE_CAMERA_LAYOUTS', on],
  ['screenshots', 'NEXT_PUBLIC_FEATURE_SCREENSHOTS', on],
  ['screenshotEditor', 'NEXT_PUBLIC_FEATURE_SCREENSHOT_EDITOR', on],
  ['timelineDragCreate', 'NEXT_PUBLIC_FEATURE_TIMELINE_DRAG_CREATE', on],
  ['editorChromeV2', 'NEXT_PUBLIC_FEATURE_EDITOR_CHROME_V2', on],
  ['timelineTracks', 'NEXT_PUBLIC_FEATURE_TIMELINE_TRACKS', on],
  ['socialPresets', 'NEXT_PUBLIC_FEATURE_SOCIAL_PRESETS', on],
  ['titleTemplates', 'NEXT_PUBLIC_FEATURE_TITLE_TEMPLATES', on],
  ['adminSettings', 'NEXT_PUBLIC_FEATURE_ADMIN_SETTINGS', on],
  ['outputAspectRatios', 'NEXT_PUBLIC_FEATURE_ASPECT_RATIOS', on],
  ['cameraCutout', 'NEXT_PUBLIC_FEATURE_CAMERA_CUTOUT', on],
  ['hideCameraDuringSilence', 'NEXT_PUBLIC_FEATURE_HIDE_CAMERA_SILENCE', on],
  ['frameStyle', 'NEXT_PUBLIC_FEATURE_FRAME_STYLE', on],
  ['transcriptEditing', 'NEXT_PUBLIC_FEATURE_TRANSCRIPT_EDITING', on],
  ['multiExport', 'NEXT_PUBLIC_FEATURE_MULTI_EXPORT', on],
  ['gifExport', 'NEXT_PUBLIC_FEATURE_GIF_EXPORT', on],
  ['realExport', 'NEXT_PUBLIC_FEATURE_REAL_EXPORT', on],
  ['exportPage', 'NEXT_PUBLIC_FEATURE_EXPORT_PAGE', on],
  ['previewCompositor', 'NEXT_PUBLIC_FEATURE_PREVIEW_COMPOSITOR', on],
  ['textRecognition', 'NEXT_PUBLIC_FEATURE_TEXT_RECOGNITION', on],
  ['mcp', 'NEXT_PUBLIC_FEATURE_MCP', off],
  ['teleprompter', 'NEXT_PUBLIC_FEATURE_TELEPROMPTER', on],
  ['sop', 'NEXT_PUBLIC_FEATURE_SOP', off],
  ['docs', 'NEXT_PUBLIC_FEATURE_DOCS', off],
  ['organizations', 'NEXT_PUBLIC_FEATURE_ORGANIZATIONS', off],
  ['recordingLinks', 'NEXT_PUBLIC_FEATURE_RECORDING_LINKS', off],
  ['browserExtension', 'NEXT_PUBLIC_FEATURE_BROWSER_EXTENSION', off],
  ['versions', 'NEXT_PUBLIC_FEATURE_VERSIONS', on],
  ['itemVisibility', 'NEXT_PUBLIC_FEATURE_ITEM_VISIBILITY', read_lenient_flag],
  ['mediaOverlays', 'NEXT_PUBLIC_FEATURE_MEDIA_OVERLAYS', read_lenient_flag],
  ['audioTracks', 'NEXT_PUBLIC_FEATURE_AUDIO_TRACKS', read_lenient_flag],
] as const satisfies readonly (readonly [string, string, Reader])[];

export type FeatureFlag = (typeof FLAGS)[number][0];
export type FeatureFlags = Readonly<Record<FeatureFlag, boolean>>;

export interface AppConfig {
  /** The accent of generated title cards, thumbnails and rendered title overlays. */
  readonly brandColor: string;
  /** An https address, or empty; shown only with the `browserExtension` flag. */
  readonly browserExtensionUrl: string;
  /** The bug-capture settings' fallback snippet key, or empty. */
  readonly captureSnippetKey: string;
  readonly features: FeatureFlags;
  /** GIF search's API address and the hosts its pictures and pages may come from. */
  readonly giphy: { readonly apiUrl: string; readonly mediaHosts: readonly string[]; readonly siteHosts: readonly string[] };
}

const GIPHY_API = 'https://api.giphy.com';
const GIPHY_MEDIA_HOSTS = ['media.giphy.com', 'media0.giphy.com', 'media1.giphy.com', 'media2.giphy.com', 'media3.giphy.com', 'media4.giphy.com', 'i.giphy.com'];
const GIPHY_SITE_HOSTS = ['giphy.com', 'www.giphy.com'];

function host_list(value: string | undefined, fallback: readonly string[]): readonly string[] {
  const hosts = (value ?? '').split(',').map((host) => host.trim().toLowerCase()).filter((host) => host !== '');
  return hosts.length === 0 ? fallback : hosts;
}

function text(values: BuildValues, name: string): string | undefined {
  const value = values[name];
  return typeof value === 'string' ? value : undefined;
}

function https_address(value: string | undefined): string {
  if (value === undefined || !URL.canParse(value)) return '';
  return new URL(value).protocol === 'https:' ? value : '';
}

export function build_app_config(values: BuildValues): AppConfig {
  const features = Object.fromEntries(FLAGS.map(([key, name, reader]) => [key, reader(text(values, name))]));
  const brandColor = text(values, 'NEXT_PUBLIC_BRAND_COLOR');
  const snippetKey = text(values, 'NEXT_PUBLIC_CAPTURE_SNIPPET_KEY') ?? '';
  return {
    brandColor: brandColor === undefined || brandColor === '' ? DEFAULT_BRAND_COLOR : brandColor,
    browserExtensionUrl: https_address(text(values, 'NEXT_PUBLIC_BROWSER_EXTENSION_URL')),
    captureSnippetKey: SNIPPET_KEY.test(snippetKey) ? snippetKey : '',
    giphy: {
      apiUrl: text(values, 'NEXT_PUBLIC_GIPHY_API_URL') || GIPHY_API,
      mediaHosts: host_list(text(values, 'NEXT_PUBLIC_GIPHY_MEDIA_HOSTS'), GIPHY_MEDIA_HOSTS),
      siteHosts: host_list(text(values, 'NEXT_PUBLIC_GIPHY_SITE_HOSTS'), GIPHY_SITE_HOSTS),
    },
    // Built from the same table that the type is mapped from, so every flag is there.
    features: features as Record<FeatureFlag, boolean>,
  };
}

/** This build's configuration. */
export const app_config: AppConfig = build_app_config(import.meta.env);
