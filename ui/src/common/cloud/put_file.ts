/** How one HTTP PUT of a file ended: sent, refused with a status, or lost on the way (status null). */
export type PutOutcome = { readonly ok: true } | { readonly ok: false; readonly status: number | null; readonly statusText: string };

/** Sends a file's bytes with one HTTP PUT and its own content type, so the page hears how far it got (0 to 1). */
export function put_file(url: string, file: Blob, contentType: string, onProgress: (share: number) => void): Promise<PutOutcome> {
  return new Promise((resolve) => {
    const request = new XMLHttpRequest();
    request.open('PUT', url);
    request.setRequestHeader('Content-Type', contentType);
    request.upload.onprogress = (event) => {
      if (event.lengthComputable && event.total > 0) onProgress(event.loaded / event.total);
    };
    request.onload = () => resolve(request.status >= 200 && request.status <= 299 ? { ok: true } : { ok: false, status: request.status, statusText: request.statusText });
    request.onerror = () => resolve({ ok: false, status: null, statusText: '' });
    request.send(file);
  });
}
