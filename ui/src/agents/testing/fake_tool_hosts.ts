import { WebSwitchSource, type SwitchesFetch } from '../../common/cloud/web_switches';
import { create_desktop_api } from '../../desktop/desktop_api';
import { type CommandHandler, FakeCore } from '../../desktop/testing/fake_core';
import type { AgentRenderer } from '../hosts/agent_render';
import type { ThumbnailDrawer } from '../hosts/agent_thumbnail';
import type { PictureRenderer, StillGrabber, StillGrabberOpener } from '../hosts/guide_stills';
import { create_tool_hosts, type ToolHosts } from '../hosts/tool_hosts';

/** A project record as `get_project` answers it, with the fields the tools read. */
export function project_reply(id: string, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return { id, title: id, status: 'ready', mode: 'screen', dir: `/library/${id}`, files: { screen: 'screen.mp4' }, editRevision: 3, versions: [], createdAt: 1, updatedAt: 1, ...fields };
}

/** What a test may script of the window's own work: project files by path, the thumbnail drawer and the renderer. */
export interface FakeWindowWork {
  readonly projectFiles?: Readonly<Record<string, unknown>>;
  readonly drawThumbnail?: ThumbnailDrawer;
  readonly renderForAgent?: AgentRenderer;
  readonly openStillGrabber?: StillGrabberOpener;
  readonly renderPicture?: PictureRenderer;
  readonly stillTimeLimitMs?: number;
  readonly stillScript?: StillScript;
}

/** What the fake still grabber was asked and whether it was released. */
export interface FakeStills {
  readonly grabs: { readonly timeMs: number; readonly raw: boolean }[];
  readonly rendered: unknown[];
  disposed: number;
}

/**
 * A grabber whose stills are 1600 × 900 blobs naming their time; a time in `stallAt` never
 * answers until aborted, one in `failAt` fails at once.
 */
export interface StillScript {
  readonly stallAt?: readonly number[];
  readonly failAt?: readonly number[];
}

export function fake_still_grabber(record: FakeStills, script: StillScript = {}): StillGrabberOpener {
  return async () => {
    const grabber: StillGrabber = {
      grab: (timeMs, { raw, signal }) => {
        record.grabs.push({ timeMs, raw });
        if (script.failAt?.includes(timeMs) === true) return Promise.reject(new Error(`No frame at ${timeMs}`));
        if (script.stallAt?.includes(timeMs) === true) {
          return new Promise((_, reject) => signal.addEventListener('abort', () => reject(new Error('aborted'))));
        }
        return Promise.resolve({ blob: new Blob([`still ${timeMs}`], { type: 'image/png' }), width: 1600, height: 900 });
      },
      dispose: () => {
        record.disposed += 1;
      },
    };
    return grabber;
  };
}

/** A renderer that keeps the documents it was given and answers a blob naming them, at the document's size. */
export function fake_picture_renderer(record: Pick<FakeStills, 'rendered'>): PictureRenderer {
  return async (_picture, annotations) => {
    record.rendered.push(annotations);
    const size = annotations as { width?: number; height?: number };
    return { blob: new Blob([JSON.stringify(annotations)], { type: 'image/png' }), width: size.width ?? 1, height: size.height ?? 1 };
  };
}

/** A drawer that draws nothing: a JPEG-typed blob naming the request, "auto" drawn as "bold". */
const fake_drawer: ThumbnailDrawer = async (screenPath, request) => ({
  jpeg: new Blob([JSON.stringify({ screenPath, ...request })], { type: 'image/jpeg' }),
  theme: request.theme === 'auto' ? 'bold' : request.theme,
});

/**
 * The five hosts over a fake core that answers the commands given; `fetch` answers the site's
 * switches. Project files not given read as an object naming their path; a render without a
 * scripted renderer fails at once. The notices shown are kept in `notices`.
 */
export function fake_tool_hosts(
  commands: Readonly<Record<string, CommandHandler>>,
  fetch: SwitchesFetch = () => Promise.reject(new Error('offline')),
  work: FakeWindowWork = {},
): { core: FakeCore; hosts: ToolHosts; notices: string[]; stills: FakeStills } {
  const core = new FakeCore(commands);
  const notices: string[] = [];
  const stills: FakeStills = { grabs: [], rendered: [], disposed: 0 };
  const files = work.projectFiles ?? {};
  let next = 0;
  const hosts = create_tool_hosts({
    commands: create_desktop_api(core.bridge),
    switches: new WebSwitchSource(fetch),
    readProjectJson: async (path) => (path in files ? files[path] : { path }),
    probeVideoDuration: async (path) => (path.endsWith('broken.mp4') ? Number.NaN : 1234.6),
    randomUUID: () => `${String(++next).padStart(8, '0')}-aaaa-4bbb-8ccc-dddddddddddd`,
    drawThumbnail: work.drawThumbnail ?? fake_drawer,
    renderForAgent: work.renderForAgent ?? (async () => Promise.reject(new Error('No renderer in this test'))),
    notify: { info: (text, description) => notices.push(`${text} — ${description}`), success: (text, description) => notices.push(`${text} — ${description}`) },
    openStillGrabber: work.openStillGrabber ?? fake_still_grabber(stills, work.stillScript),
    renderPicture: work.renderPicture ?? fake_picture_renderer(stills),
    ...(work.stillTimeLimitMs === undefined ? {} : { stillTimeLimitMs: work.stillTimeLimitMs }),
  });
  return { core, hosts, notices, stills };
}
