import { call_host_command } from './call_host_command';
import { read_export_images, read_written_export, type DocExportEntry, type ExportImageBatch, type WrittenExport } from './doc_export_records';
import type { HostCommands } from './host_commands';
import { signed_in } from './signed_in';
import { configured_web_url, site_has, site_has_strictly, type SiteServices } from './site_features';

/** The documentation tools' door to the account's articles. */
export interface DocsHost {
  call(call: string, args: unknown): Promise<unknown>;
  signedIn(): Promise<boolean>;
  webUrl(): Promise<string | null>;
  siteHasDocs(): Promise<boolean>;
  siteHasKnowledgeBase(): Promise<boolean>;
  /** Downloads an export's pictures into the core, which keeps them for `writeExport`. */
  fetchImages(urls: readonly string[]): Promise<ExportImageBatch>;
  /** Frees a batch the export will not write, at once rather than when it expires. */
  releaseImages(batchId: string): Promise<void>;
  /** Writes the export's archive from its texts and the batch's pictures. */
  writeExport(fileName: string, batchId: string | null, entries: readonly DocExportEntry[]): Promise<WrittenExport>;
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
    fetchImages: async (urls) => read_export_images(await call_host_command(() => commands.docExportImages(urls))),
    releaseImages: async (batchId) => {
      await call_host_command(() => commands.releaseDocExportImages(batchId));
    },
    writeExport: async (fileName, batchId, entries) => read_written_export(await call_host_command(() => commands.writeDocExport(fileName, batchId, entries))),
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
