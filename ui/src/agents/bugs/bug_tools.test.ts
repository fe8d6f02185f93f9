import { describe, expect, it } from 'vitest';
import type { SwitchesFetch } from '../../common/cloud/web_switches';
import { create_desktop_backend } from '../desktop_backend';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { BUG_REPORT_TOOLS } from './bug_tools';

const SHARED = project_reply('p1', { title: 'Checkout bug', cloud: { videoId: 'web-p1', shareUrl: 'https://v.example/v/x', server: 'https://v.example', editRevision: 3, uploadedAt: 1 } });
const LOCAL = project_reply('p2', { title: 'Never shared', cloud: null });

function bug_tools(options: { readonly signedIn?: boolean; readonly switches?: Record<string, unknown> | null; readonly reply?: (args: Record<string, unknown>) => unknown } = {}) {
  const fetch: SwitchesFetch = async () => (options.switches === null || options.switches === undefined ? Promise.reject(new Error('offline')) : { ok: true, json: async () => options.switches });
  const fake = fake_tool_hosts(
    {
      account: () => ({ signedIn: options.signedIn ?? true }),
      get_settings: () => ({ webUrl: 'https://v.example', convexUrl: 'https://b.example', organizations: false }),
      get_project: ({ id }) => {
        if (id === 'p1') return SHARED;
        if (id === 'p2') return LOCAL;
        throw 'That project no longer exists';
      },
      bug_cloud_call: options.reply ?? (({ call }) => ({ ok: true, value: { call } })),
    },
    fetch,
  );
  const backend = create_desktop_backend(fake.hosts);
  const call = (name: string, args: Record<string, unknown>) => BUG_REPORT_TOOLS.find((tool) => tool.name === name)!.call(backend, args);
  const sent = () => fake.core.callsOf('bug_cloud_call');
  return { call, sent };
}

describe('the bug-report tools', () => {
  it('send steps in the backend\'s names, fields as text, and only the known diagnostics filters', async () => {
    const { call, sent } = bug_tools();
    await call('bug_save_report', {
      videoId: ' p1 ',
      formatId: ' standard ',
      title: ' Untrimmed ',
      fields: { summary: 'Crash', severity: 3, cleared: null },
      steps: ['bare', { text: 'Open cart', t_ms: 1200, screenshot_at_ms: Number.NaN }, { text: 5, screenshot_at_ms: 300 }],
      ready: 'yes',
      overwrite: true,
    });
    await call('get_video_diagnostics', { videoId: 'web-9', kinds: ['console', 'cookies'], level: 'fatal', failedOnly: true, from_ms: 10, to_ms: Infinity, limit: 20 });
    await call('get_video_diagnostics', { videoId: 'web-9', kinds: ['cookies'], level: 'warn' });
    expect(sent()).toEqual([
      {
        call: 'save',
        args: {
          videoId: 'web-p1',
          formatId: 'standard',
          title: ' Untrimmed ',
          fields: { summary: 'Crash', severity: '3', cleared: null },
          steps: [{ text: '' }, { text: 'Open cart', tMs: 1200 }, { text: '', screenshotAtMs: 300 }],
          overwrite: true,
        },
      },
      { call: 'diagnostics', args: { videoId: 'web-9', kinds: ['console'], failedOnly: true, fromMs: 10, limit: 20 } },
      { call: 'diagnostics', args: { videoId: 'web-9', level: 'warn' } },
    ]);
  });

  it.each([
    ['no ids for a context', 'bug_get_recording_context', {}, 'Give reportId or videoId.'],
    ['no ids for a save', 'bug_save_report', { reportId: '  ' }, 'Give reportId, or videoId to start a report for a recording.'],
    ['no video for diagnostics', 'get_video_diagnostics', {}, 'videoId is required.'],
    ['fields as a list', 'bug_save_report', { reportId: 'r1', fields: ['a'] }, 'fields must be an object of section id → text.'],
    ['steps as an object', 'bug_save_report', { reportId: 'r1', steps: { text: 'a' } }, 'steps must be a list of { text, t_ms, screenshot_at_ms }.'],
    ['a project never shared', 'bug_get_recording_context', { videoId: 'p2' }, 'Never shared is not on Vantorix yet, and bug reports are made from the copy there.'],
  ])('refuse %s before any request', async (_name, tool, args, message) => {
    const { call, sent } = bug_tools();
    await expect(call(tool, args)).rejects.toThrow(message);
    expect(sent()).toEqual([]);
  });

  it('pass an id that is no project of this computer on as the account\'s video', async () => {
    const { call, sent } = bug_tools();
    expect(await call('bug_get_recording_context', { videoId: 'web-42', reportId: ' r1 ' })).toEqual({ call: 'recordingContext' });
    expect(sent()).toEqual([{ call: 'recordingContext', args: { reportId: 'r1', videoId: 'web-42' } }]);
  });

  it('refuse every tool signed out or with the site\'s recording links off, before any request', async () => {
    for (const tool of BUG_REPORT_TOOLS) {
      const signedOut = bug_tools({ signedIn: false });
      await expect(signedOut.call(tool.name, { videoId: 'web-1', reportId: 'r1' })).rejects.toThrow('Bug reports live on your Vantorix account');
      const off = bug_tools({ switches: { recordingLinks: false } });
      await expect(off.call(tool.name, { videoId: 'web-1', reportId: 'r1' })).rejects.toThrow('(NEXT_PUBLIC_FEATURE_RECORDING_LINKS)');
      expect([...signedOut.sent(), ...off.sent()]).toEqual([]);
    }
  });

  it.each([
    ['a site without the functions', () => { throw 'Could not find public function for bugReports:agentFormats'; }, 'Your Vantorix site does not have bug reports yet. It needs the update that adds them.'],
    ['a sign-in error that names the module', () => { throw 'bugReports: not signed in'; }, 'bugReports: not signed in'],
    ['a refusal with a message', () => ({ ok: false, error: { message: ' A person edited this report. ' } }), 'A person edited this report.'],
    ['a refusal with text', () => ({ ok: false, error: 'Fill in Steps' }), 'Fill in Steps'],
    ['a refusal with nothing to say', () => ({ ok: false, error: { code: 7 } }), 'Vantorix could not complete the request.'],
  ])('word %s', async (_name, reply, message) => {
    const { call } = bug_tools({ reply });
    await expect(call('list_bug_report_formats', {})).rejects.toThrow(message);
  });
});
