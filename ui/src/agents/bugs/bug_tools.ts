import { input_schema, READ_ONLY, type ToolAnnotations, type ToolRecord } from '../catalogue/tool_record';
import type { BugOperations } from './bug_operations';

const WRITE: ToolAnnotations = { readOnlyHint: false, destructiveHint: false, idempotentHint: false, openWorldHint: false };
const ON_THIS_COMPUTER =
  'Name a recording by its Vantorix video ID or by a shared project on this computer (list_videos). Vantorix Desktop must be signed in.';
const ADD_ON = 'The workspace needs the bug-capture add-on.';
const REPORT_ID = { type: 'string', description: 'A report from bug_get_recording_context or the report page.' } as const;
const VIDEO_ID = { type: 'string', description: 'A recording from list_videos, or a Vantorix video ID.' } as const;

/** The bug-report tools, in catalogue order. */
export const BUG_REPORT_TOOLS: readonly ToolRecord<BugOperations>[] = [
  {
    name: 'list_bug_report_formats',
    title: 'List bug report formats',
    description:
      'The report formats of the workspace: the built-in "Standard bug report" first, then the workspace\'s own, each with its sections {id, label, kind (text, short_text, steps, environment, select), required, hint, options}. bug_save_report fills fields by section id. Vantorix Desktop must be signed in.',
    inputSchema: input_schema({}),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.listBugReportFormats(args),
  },
  {
    name: 'bug_get_recording_context',
    title: "Read a recording's bug report context",
    description: `Everything a recording made with the capture snippet offers for a report, in one call: the report and its format (or the formats when there is no report yet), the transcript with word times, the guest's details and device, a diagnostics summary, console errors and failed network requests with times, clicks and navigations, and candidate step times, all in milliseconds from the start of the recording. ${ON_THIS_COMPUTER} ${ADD_ON}`,
    inputSchema: input_schema({ reportId: REPORT_ID, videoId: VIDEO_ID }),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.bugRecordingContext(args),
  },
  {
    name: 'get_video_diagnostics',
    title: "Read a recording's console, network and action logs",
    description: `Pages through a recording's redacted diagnostics: network requests carry method, URL, status, timing, sizes and headers with secrets shown as "[redacted]", never bodies; the kind device adds browser, system, viewport, network and app details. ${ON_THIS_COMPUTER}`,
    inputSchema: input_schema(
      {
        videoId: VIDEO_ID,
        kinds: { type: 'array', items: { type: 'string', enum: ['console', 'network', 'actions', 'device'] } },
        level: { type: 'string', enum: ['error', 'warn', 'info', 'log', 'debug'] },
        failedOnly: { type: 'boolean' },
        from_ms: { type: 'number' },
        to_ms: { type: 'number' },
        limit: { type: 'integer', minimum: 1, maximum: 500 },
        offset: { type: 'integer', minimum: 0 },
      },
      ['videoId'],
    ),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.videoDiagnostics(args),
  },
  {
    name: 'bug_save_report',
    title: 'Save a bug report',
    description: `Saves a report: fields by section id (null clears one; a select value must be one of its options) and up to 50 steps, each screenshot grabbed from the video at screenshot_at_ms the next time the report is opened in Vantorix. ready true marks it ready and needs every required section. A save is refused when a person edited the report since it was drafted, unless overwrite is true. ${ON_THIS_COMPUTER} ${ADD_ON}`,
    inputSchema: input_schema({
      reportId: REPORT_ID,
      videoId: VIDEO_ID,
      formatId: { type: 'string', description: "Format of a new report; the workspace's default otherwise." },
      title: { type: 'string', maxLength: 200 },
      fields: { type: 'object', description: 'Section id → text, or null to clear it.' },
      steps: {
        type: 'array',
        maxItems: 50,
        items: { type: 'object', properties: { text: { type: 'string', maxLength: 1000 }, t_ms: { type: 'number' }, screenshot_at_ms: { type: 'number' } }, required: ['text'] },
      },
      ready: { type: 'boolean' },
      overwrite: { type: 'boolean' },
    }),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.bugSaveReport(args),
  },
];
