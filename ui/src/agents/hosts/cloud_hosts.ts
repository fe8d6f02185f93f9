import type { RawBody } from '../../desktop/command_transport';
import { call_host_command } from './call_host_command';
import type { HostCommands } from './host_commands';
import { bytes_reply, signed_in } from './signed_in';
import { configured_web_url, site_has, site_has_strictly, type SiteServices } from './site_features';

/** The documentation tools' door to the account's articles. */
export interface DocsHost {
  call(call: string, args: unknown): Promise<unknown>;
  signedIn(): Promise<boolean>;
  webUrl(): Promise<string | null>;
  siteHasDocs(): Promise<boolean>;
  siteHasKnowledgeBase(): Promise<boolean>;
  fetchImage(url: string): Promise<Uint8Array>;
  writeExport(fileName: string, bytes: RawBody): Promise<unknown>;
}

export interface BugReportHost {
  call(call: string, args: unknown): Promise<unknown>;
  signedIn(): Promise<boolean>;
  siteHasBugs(): Promise<boolean>;
}

export interface MediaHost {
  call(call: string, args: unknown): Promise<unknown>;
  signedIn(): Promise<boolean>;
  siteHasMedia(): Promise<boolean>;
  siteHasVoiceover(): Promise<boolean>;
}

export function create_docs_host(commands: HostCommands, site: SiteServices): DocsHost {
  return {
    call: (call, args) => call_host_command(() => commands.docCloudCall(call, args)),
    signedIn: () => signed_in(commands),
    webUrl: () => configured_web_url(site),
    siteHasDocs: () => site_has(site, 'docs'),
    siteHasKnowledgeBase: () => site_has(site, 'knowledgeBase'),
    fetchImage: async (url) => bytes_reply(await call_host_command(() => commands.docFetchImage(url))),
    writeExport: (fileName, bytes) => call_host_command(() => commands.writeDocExport(fileName, bytes)),
  };
}

export function create_bug_report_host(commands: HostCommands, site: SiteServices): BugReportHost {
  return {
    call: (call, args) => call_host_command(() => commands.bugCloudCall(call, args)),
    signedIn: () => signed_in(commands),
    siteHasBugs: () => site_has(site, 'recordingLinks'),
  };
}

export function create_media_host(commands: HostCommands, site: SiteServices): MediaHost {
  return {
    call: (call, args) => call_host_command(() => commands.mediaCloudCall(call, args)),
    signedIn: () => signed_in(commands),
    siteHasMedia: () => site_has(site, 'mediaOverlays'),
    siteHasVoiceover: () => site_has_strictly(site, 'aiVoiceover'),
  };
}
