import { fields } from '../../common/record_values';
import type { BugReportHost } from '../hosts/cloud_hosts';
import type { LibraryHost } from '../hosts/library_host';
import { type AccountFeatureTexts, call_account_feature } from '../tools/account_feature_call';
import { account_video_id } from '../tools/account_video_id';

const BUG_TEXTS: AccountFeatureTexts = {
  notSignedIn:
    'Vantorix Desktop is not signed in to Vantorix. Bug reports live on your Vantorix account: ask the owner to sign in under Settings → Vantorix account, then try again.',
  featureOff: "Bug reports are not turned on for your Vantorix site (NEXT_PUBLIC_FEATURE_RECORDING_LINKS). Ask the site's admin.",
  siteLacksFeature: 'Your Vantorix site does not have bug reports yet. It needs the update that adds them.',
  moduleName: 'bugReport',
};
const NO_BUG_REPORTS = 'Bug reports are not available on this Vantorix server.';
const DIAGNOSTIC_KINDS = ['console', 'network', 'actions', 'device'];
const CONSOLE_LEVELS = ['error', 'warn', 'info', 'log', 'debug'];

type Args = Readonly<Record<string, unknown>>;

/** The bug-report tools' operations of the desktop adapter. */
export interface BugOperations {
  listBugReportFormats(args: Args): Promise<unknown>;
  bugRecordingContext(args: Args): Promise<unknown>;
  videoDiagnostics(args: Args): Promise<unknown>;
  bugSaveReport(args: Args): Promise<unknown>;
}

const trimmed = (value: unknown) => (typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined);
const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const only = <T>(keep: boolean, key: string, value: T) => (keep ? { [key]: value } : {});

/** Who the bug tools ask: the account's reports, and the library for recordings named by their project id. */
export interface BugServices {
  readonly bugs: BugReportHost | null;
  readonly library: Pick<LibraryHost, 'getProject'>;
}

function resolve_video(services: BugServices, id: string | undefined): Promise<string | undefined> {
  if (id === undefined) return Promise.resolve(undefined);
  return account_video_id(
    services.library,
    id,
    (title) => `${title} is not on Vantorix yet, and bug reports are made from the copy there. Share it first (request_export, then share_video), then try again.`,
  );
}

function report_fields(value: unknown): Record<string, string | null> | undefined {
  if (value === undefined || value === null) return undefined;
  const given = fields(value);
  if (given === null) throw new Error('fields must be an object of section id → text.');
  return Object.fromEntries(Object.entries(given).map(([id, text]) => [id, text === null || typeof text === 'string' ? text : String(text)]));
}

function report_steps(value: unknown): Record<string, unknown>[] | undefined {
  if (value === undefined || value === null) return undefined;
  if (!Array.isArray(value)) throw new Error('steps must be a list of { text, t_ms, screenshot_at_ms }.');
  return value.map((entry: unknown) => {
    const step = fields(entry) ?? {};
    return {
      text: typeof step.text === 'string' ? step.text : '',
      ...only(finite(step.t_ms), 'tMs', step.t_ms),
      ...only(finite(step.screenshot_at_ms), 'screenshotAtMs', step.screenshot_at_ms),
    };
  });
}

export function bug_operations(services: BugServices): BugOperations {
  const host = (): BugReportHost => {
    if (services.bugs === null) throw new Error(NO_BUG_REPORTS);
    return services.bugs;
  };
  const call = (name: string, args: Args) => {
    const bugs = host();
    return call_account_feature(bugs, () => bugs.siteHasBugs(), BUG_TEXTS, name, args);
  };
  return {
    listBugReportFormats: async () => call('formats', {}),
    bugRecordingContext: async (args) => {
      host();
      const reportId = trimmed(args.reportId);
      const videoId = trimmed(args.videoId);
      if (reportId === undefined && videoId === undefined) throw new Error('Give reportId or videoId.');
      const resolved = await resolve_video(services, videoId);
      return call('recordingContext', { ...only(reportId !== undefined, 'reportId', reportId), ...only(resolved !== undefined, 'videoId', resolved) });
    },
    videoDiagnostics: async (args) => {
      host();
      const videoId = trimmed(args.videoId);
      if (videoId === undefined) throw new Error('videoId is required.');
      const kinds = Array.isArray(args.kinds) ? args.kinds.filter((kind) => DIAGNOSTIC_KINDS.includes(kind as string)) : [];
      const resolved = await resolve_video(services, videoId);
      return call('diagnostics', {
        videoId: resolved,
        ...only(kinds.length > 0, 'kinds', kinds),
        ...only(CONSOLE_LEVELS.includes(args.level as string), 'level', args.level),
        ...only(typeof args.failedOnly === 'boolean', 'failedOnly', args.failedOnly),
        ...only(finite(args.from_ms), 'fromMs', args.from_ms),
        ...only(finite(args.to_ms), 'toMs', args.to_ms),
        ...only(finite(args.limit), 'limit', args.limit),
        ...only(finite(args.offset), 'offset', args.offset),
      });
    },
    bugSaveReport: async (args) => {
      host();
      const reportId = trimmed(args.reportId);
      const videoId = trimmed(args.videoId);
      if (reportId === undefined && videoId === undefined) throw new Error('Give reportId, or videoId to start a report for a recording.');
      const formatId = trimmed(args.formatId);
      const reportFields = report_fields(args.fields);
      const steps = report_steps(args.steps);
      const resolved = await resolve_video(services, videoId);
      return call('save', {
        ...only(reportId !== undefined, 'reportId', reportId),
        ...only(resolved !== undefined, 'videoId', resolved),
        ...only(formatId !== undefined, 'formatId', formatId),
        ...only(typeof args.title === 'string', 'title', args.title),
        ...only(reportFields !== undefined, 'fields', reportFields),
        ...only(steps !== undefined, 'steps', steps),
        ...only(typeof args.ready === 'boolean', 'ready', args.ready),
        ...only(typeof args.overwrite === 'boolean', 'overwrite', args.overwrite),
      });
    },
  };
}
