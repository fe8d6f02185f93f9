import type { ReactNode } from 'react';
import { type ProjectEntry, project_file_path } from '../../common/project/project_entry';
import { file_url } from '../../desktop/file_url';
import { useWindowServices } from '../../desktop/window_context';
import { VideoSettingsPanel } from '../cloud/video_settings_panel';
import { UNTITLED_VIDEO } from '../actions/new_items';
import { capture_thumbnail, WAIT_FOR_PREVIEW } from '../../edit_model/look/thumbnail_capture';
import { read_playhead_frame } from '../panels/playhead_frame';
import { themed_thumbnail } from '../panels/thumbnail_picture';

const TITLE_CARD_THEME = 'classic';

export interface OwnerSettingsProps {
  readonly project: ProjectEntry;
  readonly versionId: string | null;
  readonly onProjectChange: (project: ProjectEntry) => void;
  /** The preview's video element, for the frame at the playhead. */
  readonly video: () => HTMLVideoElement | null;
  readonly accent: string;
  /** The themed thumbnails, when the build has title templates. */
  readonly themed: ((store: (picture: Blob) => Promise<string>) => ReactNode) | null;
}

/** The settings side panel of the recording, with the editor's preview as its source of thumbnails. */
export function OwnerSettings({ project, versionId, onProjectChange, video, accent, themed }: OwnerSettingsProps) {
  const { bridge } = useWindowServices();
  const stored = project.files.thumbnail === null ? null : file_url(bridge, project_file_path(project, project.files.thumbnail));
  return (
    <VideoSettingsPanel
      project={project}
      versionId={versionId}
      onProjectChange={onProjectChange}
      thumbnails={{
        currentFrame: async () => {
          const element = video();
          if (element === null) throw new Error(WAIT_FOR_PREVIEW);
          return capture_thumbnail(element);
        },
        titleCard: async (title) => {
          const still = read_playhead_frame(video());
          return themed_thumbnail(TITLE_CARD_THEME, { accent, title: title.trim() || UNTITLED_VIDEO, frame: still.picture });
        },
        themed,
        // The file keeps its name when replaced: the change time tells the web view to read it again.
        stored: stored === null ? null : `${stored}${stored.includes('?') ? '&' : '?'}changed=${project.updatedAt}`,
      }}
    />
  );
}
