import { type ReactNode, useMemo } from 'react';
import { BackendScope } from '../../common/cloud/backend_scope';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import type { EditorCloudMedia } from '../../common/media/editor_media';
import { audioMediaAdapter, overlayMediaAdapter } from '../../cloud/media/media_adapters';
import { useWindowServices } from '../../desktop/window_context';
import { VideoEditor, type VideoEditorProps } from '../../editor/shell/video_editor';

const inBackendScope = (content: ReactNode) => <BackendScope>{content}</BackendScope>;

/** The video editor with the account's media shelf, given only while the backend has accepted the sign-in. */
export function EditorScreen(props: Omit<VideoEditorProps, 'cloudMedia'>) {
  const cloud = useCloud();
  const { desktop_api } = useWindowServices();
  const client = backend_ready(cloud) ? cloud.client : null;
  const cloudMedia = useMemo<EditorCloudMedia | null>(
    () =>
      client === null
        ? null
        : {
            overlay: overlayMediaAdapter(undefined, inBackendScope, { client }),
            audio: audioMediaAdapter(client, { wrap: inBackendScope, desktop: true, openMicrophoneSettings: () => void desktop_api.openPrivacySettings('microphone').catch(() => undefined) }),
          },
    [client, desktop_api],
  );
  return <VideoEditor {...props} cloudMedia={cloudMedia} />;
}
