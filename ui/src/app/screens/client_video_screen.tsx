import { ClientVideoPage } from '../../cloud/clients/client_video/client_video_page';
import { CloudVideoEditor } from '../../editor/shell/cloud_video_editor';

const cloudEditor = (props: Parameters<typeof CloudVideoEditor>[0]) => <CloudVideoEditor {...props} />;

/** A client video: the cloud's page with the video editor opened on the cloud video. */
export function ClientVideoScreen({ videoId }: { readonly videoId: string }) {
  return <ClientVideoPage videoId={videoId} editor={cloudEditor} />;
}
