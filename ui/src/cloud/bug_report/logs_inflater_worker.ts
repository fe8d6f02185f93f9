// The thread that gunzips a logs file: the page hands it the file's bytes as they arrive and a
// port to the reading thread, which gets the text.
import { open_logs_inflater, type FileBytes, type FileRequest, type InflatedMessage } from './logs_inflater';

export type InflaterRequest = FileRequest | { readonly kind: 'port'; readonly port: MessagePort };

interface WorkerScope {
  onmessage: ((event: MessageEvent<InflaterRequest>) => void) | null;
}

const scope = self as unknown as WorkerScope;
let inflater: FileBytes | null = null;
scope.onmessage = ({ data }) => {
  if (data.kind === 'port') inflater = open_logs_inflater((message: InflatedMessage, transfer) => data.port.postMessage(message, transfer));
  else if (data.kind === 'bytes') inflater?.push(data.bytes);
  else inflater?.end();
};
