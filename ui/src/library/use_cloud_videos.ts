import { useEffect, useReducer, useRef } from 'react';
import { error_text } from '../common/error_text';
import { type ProjectEntry, read_project_entry } from '../common/project/project_entry';
import { toast } from '../common/ui/toast';
import { useWindowServices } from '../desktop/window_context';
import { CLOUD_LIST_FAILED, type CloudVideosState, cloud_videos_reducer, INITIAL_CLOUD_VIDEOS, read_cloud_videos } from './cloud_videos_model';
import { IMPORT_FAILED } from './import_choice';

export interface CloudVideos {
  readonly state: CloudVideosState;
  readonly refresh: () => void;
  /** Imports one video, unless an import already runs; a failure is shown as a notification. */
  readonly importVideo: (id: string) => void;
}

/** The user's cloud videos, listed when the hook is first drawn and on every refresh. */
export function useCloudVideos(onImported: (entry: ProjectEntry) => void): CloudVideos {
  const { desktop_api } = useWindowServices();
  const [state, dispatch] = useReducer(cloud_videos_reducer, INITIAL_CLOUD_VIDEOS);
  const { generation } = state;
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    let abandoned = false;
    desktop_api.listCloudVideos().then(
      (reply) => !abandoned && dispatch({ type: 'loaded', generation, videos: read_cloud_videos(reply) }),
      (error: unknown) => !abandoned && dispatch({ type: 'failed', generation, message: error_text(error, CLOUD_LIST_FAILED) }),
    );
    return () => {
      abandoned = true;
    };
  }, [desktop_api, generation]);

  const importVideo = (id: string) => {
    if (state.importing !== null) return;
    dispatch({ type: 'importStarted', id });
    desktop_api.importCloudVideo(id).then(
      (reply) => {
        if (!mounted.current) return;
        dispatch({ type: 'importEnded' });
        const entry = read_project_entry(reply);
        if (entry === null) toast.error(IMPORT_FAILED);
        else onImported(entry);
      },
      (error: unknown) => {
        if (mounted.current) dispatch({ type: 'importEnded' });
        toast.error(error_text(error, IMPORT_FAILED));
      },
    );
  };

  return { state, refresh: () => dispatch({ type: 'refresh' }), importVideo };
}
