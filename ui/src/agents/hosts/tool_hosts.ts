import type { WebSwitchSource } from '../../common/cloud/web_switches';
import { type BugReportHost, create_bug_report_host, create_docs_host, create_media_host, type DocsHost, type MediaHost } from './cloud_hosts';
import { create_guide_host, type GuideHost } from './guide_host';
import type { PictureRenderer, StillGrabberOpener } from './guide_stills';
import type { HostCommands } from './host_commands';
import type { AgentRenderer, Notifier } from './agent_render';
import type { ThumbnailDrawer } from './agent_thumbnail';
import { create_library_host, type LibraryHost, type ProjectJsonReader, type VideoDurationProbe } from './library_host';

/** The five hosts through which the tools reach the core. */
export interface ToolHosts {
  readonly library: LibraryHost;
  readonly guides: GuideHost;
  readonly docs: DocsHost;
  readonly bugs: BugReportHost;
  readonly media: MediaHost;
}

export interface ToolHostServices {
  readonly commands: HostCommands;
  /** The main window's switch source: the hosts ask the site through the same cache as its screens. */
  readonly switches: WebSwitchSource;
  readonly readProjectJson: ProjectJsonReader;
  readonly probeVideoDuration: VideoDurationProbe;
  readonly randomUUID: () => string;
  readonly drawThumbnail: ThumbnailDrawer;
  readonly renderForAgent: AgentRenderer;
  readonly notify: Notifier;
  /** Opens the export compositor on a recording's edit for guide stills. */
  readonly openStillGrabber: StillGrabberOpener;
  /** The screenshot editor's renderer, for marks and blurs drawn into guide images. */
  readonly renderPicture: PictureRenderer;
  /** How long one guide still may take; 30 s unless a test says otherwise. */
  readonly stillTimeLimitMs?: number;
}

/** The library window's hosts over its command client. */
export function create_tool_hosts({ commands, switches, openStillGrabber, renderPicture, stillTimeLimitMs, ...services }: ToolHostServices): ToolHosts {
  const site = { getSettings: () => commands.getSettings(), switches };
  const library = create_library_host({ commands, ...services });
  return {
    library,
    guides: create_guide_host(commands, site, {
      projects: library,
      openGrabber: openStillGrabber,
      renderPicture,
      randomUUID: services.randomUUID,
      ...(stillTimeLimitMs === undefined ? {} : { stillTimeLimitMs }),
    }),
    docs: create_docs_host(commands, site),
    bugs: create_bug_report_host(commands, site),
    media: create_media_host(commands, site),
  };
}
