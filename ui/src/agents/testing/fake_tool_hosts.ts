import { WebSwitchSource, type SwitchesFetch } from '../../common/cloud/web_switches';
import { create_desktop_api } from '../../desktop/desktop_api';
import { type CommandHandler, FakeCore } from '../../desktop/testing/fake_core';
import type { AgentRenderer } from '../hosts/agent_render';
import type { ThumbnailDrawer } from '../hosts/agent_thumbnail';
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
): { core: FakeCore; hosts: ToolHosts; notices: string[] } {
  const core = new FakeCore(commands);
  const notices: string[] = [];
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
  });
  return { core, hosts, notices };
}
