import { WebSwitchSource, type SwitchesFetch } from '../../common/cloud/web_switches';
import { create_desktop_api } from '../../desktop/desktop_api';
import { type CommandHandler, FakeCore } from '../../desktop/testing/fake_core';
import { create_tool_hosts, type ToolHosts } from '../hosts/tool_hosts';

/** A project record as `get_project` answers it, with the fields the tools read. */
export function project_reply(id: string, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return { id, title: id, status: 'ready', mode: 'screen', dir: `/library/${id}`, files: { screen: 'screen.mp4' }, editRevision: 3, versions: [], createdAt: 1, updatedAt: 1, ...fields };
}

/**
 * The five hosts over a fake core that answers the commands given; `fetch` answers the site's
 * switches, and `projectFiles` holds the JSON files of project folders by path (any other reads as
 * an object naming its path).
 */
export function fake_tool_hosts(
  commands: Readonly<Record<string, CommandHandler>>,
  fetch: SwitchesFetch = () => Promise.reject(new Error('offline')),
  projectFiles: Readonly<Record<string, unknown>> = {},
): { core: FakeCore; hosts: ToolHosts } {
  const core = new FakeCore(commands);
  let next = 0;
  const hosts = create_tool_hosts({
    commands: create_desktop_api(core.bridge),
    switches: new WebSwitchSource(fetch),
    readProjectJson: async (path) => (path in projectFiles ? projectFiles[path] : { path }),
    probeVideoDuration: async (path) => (path.endsWith('broken.mp4') ? Number.NaN : 1234.6),
    randomUUID: () => `${String(++next).padStart(8, '0')}-aaaa-4bbb-8ccc-dddddddddddd`,
  });
  return { core, hosts };
}
