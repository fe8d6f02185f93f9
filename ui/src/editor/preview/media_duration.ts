const FAR_PAST_END_S = 1e9;

/**
 * The length of a video file in ms from its metadata. A file whose header gives no finite
 * length (a WebM written while recording) is sought far past its end, where the element learns
 * the real length. 0 when the file cannot be read.
 */
export function probe_media_duration(url: string, signal?: AbortSignal): Promise<number> {
  return new Promise((resolve) => {
    const video = document.createElement('video');
    video.preload = 'metadata';
    video.muted = true;
    const finish = (ms: number) => {
      video.onloadedmetadata = video.ontimeupdate = video.ondurationchange = video.onerror = null;
      video.removeAttribute('src');
      video.load();
      resolve(Number.isFinite(ms) && ms > 0 ? Math.round(ms) : 0);
    };
    signal?.addEventListener('abort', () => finish(0), { once: true });
    video.onerror = () => finish(0);
    video.onloadedmetadata = () => {
      if (Number.isFinite(video.duration)) return finish(video.duration * 1000);
      video.ontimeupdate = video.ondurationchange = () => {
        if (Number.isFinite(video.duration)) finish(video.duration * 1000);
      };
      video.currentTime = FAR_PAST_END_S;
    };
    video.src = url;
  });
}
