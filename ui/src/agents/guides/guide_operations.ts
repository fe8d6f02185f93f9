import { user_locale } from '../../common/user_locale';
import type { ToolHosts } from '../hosts/tool_hosts';
import { blur_guide } from './guide_blur';
import { create_guide, create_guide_from_video } from './guide_creation';
import { delete_guide, rename_guide, update_guide } from './guide_editing';
import { export_guide_tool, import_guide_tool } from './guide_exchange';
import { add_frame, add_video } from './guide_media';
import { get_guide, list_guides } from './guide_reading';
import type { GuideToolServices } from './guide_services';
import { publish_guide, share_guide, upload_guide_tool } from './guide_sharing';

type Call = (args: Readonly<Record<string, unknown>>) => Promise<unknown>;

/** The guide tools' operations of the desktop adapter, one per tool. */
export interface GuideOperations {
  readonly sopList: Call;
  readonly sopGet: Call;
  readonly sopCreate: Call;
  readonly sopCreateFromVideo: Call;
  readonly sopUpdate: Call;
  readonly renameSop: Call;
  readonly sopAddFrame: Call;
  readonly sopAddVideo: Call;
  readonly sopBlur: Call;
  readonly sopDelete: Call;
  readonly sopExport: Call;
  readonly sopImport: Call;
  readonly sopPublish: Call;
  readonly sopShare: Call;
  readonly sopUpload: Call;
}

export function guide_services(hosts: Pick<ToolHosts, 'guides' | 'library'>): GuideToolServices {
  return { guides: hosts.guides, library: hosts.library, locale: user_locale() };
}

export function guide_operations(services: GuideToolServices): GuideOperations {
  const bound = (run: (services: GuideToolServices, args: Readonly<Record<string, unknown>>) => Promise<unknown>): Call => (args) => run(services, args);
  return {
    sopList: bound(list_guides),
    sopGet: bound(get_guide),
    sopCreate: bound(create_guide),
    sopCreateFromVideo: bound(create_guide_from_video),
    sopUpdate: bound(update_guide),
    renameSop: bound(rename_guide),
    sopAddFrame: bound(add_frame),
    sopAddVideo: bound(add_video),
    sopBlur: bound(blur_guide),
    sopDelete: bound(delete_guide),
    sopExport: bound(export_guide_tool),
    sopImport: bound(import_guide_tool),
    sopPublish: bound(publish_guide),
    sopShare: bound(share_guide),
    sopUpload: bound(upload_guide_tool),
  };
}
