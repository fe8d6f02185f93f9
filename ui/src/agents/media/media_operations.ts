// The media shelf and AI voiceover tools over the account's allow-listed cloud calls.
import { media_limits, MEDIA_KINDS } from '../../common/media/media_kinds';
import { FASTEST_SPEED, script_lines, SLOWEST_SPEED } from '../../common/media/voiceover_lines';
import { is_record } from '../../edit_model/state/edit_values';
import type { MediaHost } from '../hosts/cloud_hosts';
import type { LibraryHost } from '../hosts/library_host';
import { read_project_transcript } from '../../edit_model/transcript/project_transcript';
import { read_project_entry } from '../../common/project/project_entry';
import { cloud_caller, MEDIA_TEXTS, VOICEOVER_TEXTS } from '../../common/cloud/cloud_calls';
import { tool_error_text } from '../mcp_dispatcher';
import { GIPHY_ATTRIBUTION, media_item_view, media_item_views } from './media_views';
import { job_finished, line_finished, poll_job, type PollClock } from './voiceover_polling';

type Args = Readonly<Record<string, unknown>>;

export interface MediaOperations {
  mediaList(args: Args): Promise<unknown>;
  mediaUploadUrl(args: Args): Promise<unknown>;
  mediaFinishUpload(args: Args): Promise<unknown>;
  mediaSearchGifs(args: Args): Promise<unknown>;
  voiceoverVoices(): Promise<unknown>;
  voiceoverGenerate(args: Args): Promise<unknown>;
  voiceoverStatus(args: Args): Promise<unknown>;
  voiceoverRegenerate(args: Args): Promise<unknown>;
}

const VIEWS = ['all', 'recent', 'inUse'];
const PROVIDERS = ['xai', 'elevenlabs'];
const VOICE_ID = /^[A-Za-z0-9_-]{1,64}$/;

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const blank = (value: unknown) => typeof value !== 'string' || value.trim() === '';

function fail(message: string): never {
  throw new Error(message);
}

/** The voice choices every voiceover call may carry, checked. */
function voice_choices(args: Args): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  if (args.provider !== undefined && args.provider !== null) {
    if (typeof args.provider !== 'string' || !PROVIDERS.includes(args.provider)) fail(`provider must be one of: ${PROVIDERS.join(', ')}.`);
    out.provider = args.provider;
  }
  if (args.voice !== undefined && args.voice !== null) {
    const voice = typeof args.voice === 'string' ? args.voice.trim() : '';
    if (!VOICE_ID.test(voice)) fail('voice must be a voice id from voiceover_list_voices.');
    out.voice = voice;
  }
  if (args.speed !== undefined && args.speed !== null) {
    if (!finite(args.speed) || args.speed < SLOWEST_SPEED || args.speed > FASTEST_SPEED) fail(`speed must be from ${SLOWEST_SPEED} to ${FASTEST_SPEED}.`);
    out.speed = args.speed;
  }
  return out;
}

function source_range(args: Args): { startMs?: number; endMs?: number } {
  const read = (key: 'startMs' | 'endMs') => {
    const value = args[key];
    if (value === undefined || value === null) return undefined;
    if (!finite(value) || value < 0) fail(`${key} must be 0 or more (milliseconds of source time).`);
    return Math.round(value);
  };
  const startMs = read('startMs');
  const endMs = read('endMs');
  if (startMs !== undefined && endMs !== undefined && endMs <= startMs) fail('endMs must be after startMs.');
  return { ...(startMs !== undefined ? { startMs } : {}), ...(endMs !== undefined ? { endMs } : {}) };
}

export function media_operations(media: MediaHost | null, library: Pick<LibraryHost, 'getProject' | 'transcript'>, clock: PollClock): MediaOperations {
  const shelf = cloud_caller(media, MEDIA_TEXTS, (host) => host.siteHasMedia(), tool_error_text);
  const voiceover = cloud_caller(media, VOICEOVER_TEXTS, (host) => host.siteHasVoiceover(), tool_error_text);

  /** The segments of a local project's finished transcript; null when there is no such project. */
  const transcript_segments = async (projectId: string) => {
    let project = null;
    try {
      project = read_project_entry(await library.getProject(projectId));
    } catch {
      // An id the core does not know is the same as no project for this lookup.
    }
    if (project === null) return null;
    const read = await read_project_transcript(library, project, project.durationMs);
    return read.view.status === 'done' ? read.view.segments : [];
  };

  const read_job = (jobId: unknown) => () => voiceover('voiceoverJob', { jobId });

  return {
    mediaList: async (args) => {
      if (args.kind !== undefined && args.kind !== null && !(MEDIA_KINDS as readonly unknown[]).includes(args.kind)) fail(`kind must be one of ${MEDIA_KINDS.join(', ')}.`);
      if (args.view !== undefined && args.view !== null && !VIEWS.includes(args.view as string)) fail('view must be all, recent or inUse.');
      const search = typeof args.search === 'string' ? args.search.trim() : '';
      const limit = finite(args.limit) ? Math.min(200, Math.max(1, Math.round(args.limit))) : 100;
      const list = await shelf('list', {
        ...(typeof args.kind === 'string' ? { kinds: [args.kind] } : {}),
        view: typeof args.view === 'string' ? args.view : 'all',
        ...(search !== '' ? { search } : {}),
        limit,
      });
      const status = await shelf('gifStatus', {}).catch(() => ({ enabled: false }));
      return { media: media_item_views(list), gifSearch: is_record(status) && status.enabled === true };
    },
    mediaUploadUrl: async (args) => {
      if (blank(args.contentType)) fail('contentType is required, for example image/png or video/mp4.');
      if (!finite(args.sizeBytes) || args.sizeBytes <= 0) fail("sizeBytes is required: the file's exact size in bytes.");
      const reply = await shelf('prepareUpload', { contentType: (args.contentType as string).trim(), sizeBytes: Math.round(args.sizeBytes) });
      const fields = is_record(reply) ? reply : {};
      return { ...fields, method: 'PUT', headers: { 'Content-Type': fields.contentType }, limits: media_limits() };
    },
    mediaFinishUpload: async (args) => {
      if (blank(args.storageId)) fail('storageId is required: the one media_upload_url returned.');
      const reply = await shelf('finishUpload', {
        storageId: (args.storageId as string).trim(),
        ...(!blank(args.name) ? { name: (args.name as string).trim() } : {}),
        ...(finite(args.durationMs) ? { durationMs: args.durationMs } : {}),
        ...(finite(args.width) ? { width: args.width } : {}),
        ...(finite(args.height) ? { height: args.height } : {}),
      });
      return media_item_view(reply) ?? reply;
    },
    mediaSearchGifs: async (args) => {
      if (finite(args.offset) && args.offset < 0) fail('offset must be 0 or more.');
      const reply = await shelf('searchGifs', {
        ...(!blank(args.query) ? { query: (args.query as string).trim() } : {}),
        ...(finite(args.offset) ? { offset: Math.round(args.offset) } : {}),
      });
      return { ...(is_record(reply) ? reply : { results: reply }), attribution: GIPHY_ATTRIBUTION };
    },
    voiceoverVoices: () => voiceover('voiceoverStatus', {}),
    voiceoverGenerate: async (args) => {
      const range = source_range(args);
      const choices = voice_choices(args);
      const videoId = typeof args.videoId === 'string' ? args.videoId.trim() : '';
      const script = typeof args.script === 'string' ? args.script : null;
      if (script === null && videoId === '') fail('Give a script (the text to read), or a videoId to read its transcript (optionally startMs and endMs).');
      let source: Record<string, unknown>;
      if (script !== null) {
        if (script.trim() === '') fail('The script is empty.');
        // The shelf's own line rules, so that a script the backend would split past its limits is refused here.
        const lines = script_lines(script);
        if (!lines.ok) fail(lines.message);
        source = { kind: 'script', text: script };
      } else {
        const segments = await transcript_segments(videoId);
        if (segments === null) fail(`Video not found: ${videoId}. Use list_videos to see the projects on this computer.`);
        if (segments.length === 0) fail('This project has no transcript yet. Transcribe it in the Vantorix editor first, or give a script.');
        source = { kind: 'transcript', segments, ...range };
      }
      const reply = await voiceover('voiceoverGenerate', { source, ...choices, ...(videoId !== '' ? { localProjectId: videoId } : {}) });
      const jobId = is_record(reply) ? reply.jobId : undefined;
      return poll_job(read_job(jobId), job_finished, reply, clock);
    },
    voiceoverStatus: async (args) => {
      if (blank(args.jobId)) return { jobs: await voiceover('voiceoverRecent', { limit: 10 }) };
      const job = await voiceover('voiceoverJob', { jobId: (args.jobId as string).trim() });
      if (job === null || job === undefined) fail('Voiceover not found. It may have been made in another library.');
      return job;
    },
    voiceoverRegenerate: async (args) => {
      if (blank(args.jobId)) fail('jobId is required: the one voiceover_generate returned.');
      if (!finite(args.lineIndex) || !Number.isInteger(args.lineIndex) || args.lineIndex < 0) fail("lineIndex is required: the line's index (from 0) in voiceover_status.");
      const choices = voice_choices(args);
      const reply = await voiceover('voiceoverRegenerate', {
        jobId: (args.jobId as string).trim(),
        index: args.lineIndex,
        ...(typeof args.text === 'string' ? { text: args.text } : {}),
        ...choices,
      });
      const jobId = is_record(reply) && typeof reply.jobId === 'string' ? reply.jobId : (args.jobId as string).trim();
      return poll_job(read_job(jobId), line_finished(args.lineIndex), reply, clock);
    },
  };
}
